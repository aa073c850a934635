/*
 * Keeps a UI toggle, its handle and its two images in step. The look found on waking is taken as
 * the off state, and each change tweens towards it or the on state. Listeners of OnToggled hear of
 * the change at once, before the slide ends.
 */
#include "foundation/buttons/ToggleSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 0.4f;
}

void ToggleSwitch::Awake() {
  toggle = gameObject().GetComponent<engine::Toggle>();
  if (engine::RectTransform* handle = handleRect.Get()) handlePosition = handle->anchoredPosition();
  if (engine::Image* image = handleImage.Get()) defaultHandleColor = image->color;
  if (engine::Image* image = backgroundImage.Get()) defaultBackgroundColor = image->color;
  if (engine::Toggle* t = toggle.Get()) {
    engine::Ref<ToggleSwitch> self = this;
    t->onValueChanged.AddListener([self](bool isOn) {
      if (ToggleSwitch* alive = self.Get()) alive->Toggle(isOn);
    });
  }
}

void ToggleSwitch::Toggle(bool isOn) {
  engine::Toggle* t = toggle.Get();
  if (t != nullptr) {
    t->SetInteractable(false);
    // This method is itself the toggle's change listener, so setting the value with notification
    // would call it again.
    t->SetIsOnWithoutNotify(isOn);
  }
  if (engine::RectTransform* handle = handleRect.Get()) {
    // The on position mirrors the off position through the anchor origin: an off position of (-20,
    // 0) slides to (20, 0).
    const engine::Vec2 target = isOn ? engine::Vec2{-handlePosition.x, -handlePosition.y} : handlePosition;
    engine::Ref<engine::Toggle> reactsAgain = t;
    engine::UiTweens::AnchorPos(*handle, target, kSlideSeconds)
        .SetEase(engine::Ease::InOutQuart)
        .OnComplete([reactsAgain] {
          if (engine::Toggle* alive = reactsAgain.Get()) alive->SetInteractable(true);
        });
  } else if (t != nullptr) {
    // Without a handle there is no slide whose completion could re-enable the toggle, so it is
    // done here.
    t->SetInteractable(true);
  }
  if (engine::Image* image = backgroundImage.Get()) {
    engine::UiTweens::Color(*image, isOn ? backgroundActiveColor : defaultBackgroundColor, kSlideSeconds);
  }
  if (engine::Image* image = handleImage.Get()) {
    engine::UiTweens::Color(*image, isOn ? handleActiveColor : defaultHandleColor, kSlideSeconds);
  }
  OnToggled.Invoke(isOn);
}

}  // namespace game

/*
 * Turns a UI button's click into a fixed sequence: a sound raised over the bus, the subclass's
 * hook, then an analytics report if there is an id. InitButton adds the click listener that starts
 * it. The animated variant tweens on press and release through one shared handle, returning to the
 * scale recorded at initialisation.
 */
#include "foundation/buttons/AbstractButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/buttons/IButtonClickTracker.h"

namespace game {

bool AbstractButton::Interactable() const { return button.Get() != nullptr && button->interactable(); }

void AbstractButton::SetInteractable(bool interactable) {
  if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

void AbstractButton::InitButton() {
  button = gameObject().GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    // The listener holds a Ref instead of a bare this, so a click arriving after this component is
    // destroyed does nothing.
    engine::Ref<AbstractButton> self = this;
    b->onClick.AddListener([self] {
      if (AbstractButton* alive = self.Get()) alive->Clicked();
    });
  }
}

void AbstractButton::Clicked() {
  const SoundName sound = soundName;
  EventBus::RaiseEvent<IAudioManger>([sound](IAudioManger* audio) { audio->PlaySound(sound); });
  engine::Ref<AbstractButton> self = this;
  OnClick();
  if (self.Get() == nullptr) return;  // the click hook destroyed the button
  // Read after the hook, so an id the hook changes is the one reported.
  const std::string id = ButtonID();
  if (id.empty()) return;
  if (auto tracker = ButtonClickTracking::Tracker()) tracker->SendButtonClick(id);
}

void AnimatedButton::InitButton() {
  AbstractButton::InitButton();
  if (engine::Transform* target = Target()) originalScale = target->localScale();
}

engine::Transform* AnimatedButton::Target() const {
  // Yields null without a button or target graphic; callers then skip scaling.
  if (isShrinkButtonTarget) {
    engine::Graphic* graphic = button.Get() != nullptr ? button->targetGraphic.Get() : nullptr;
    return graphic != nullptr ? &graphic->transform() : nullptr;
  }
  return &transform();
}

void AnimatedButton::TweenTo(engine::Vec3 scale) {
  // A release within the default 0.1 s shrink ends that tween first, otherwise both would drive
  // the same scale.
  currentTween.Kill();
  if (!Interactable()) return;
  if (engine::Transform* target = Target()) {
    currentTween = engine::UiTweens::Scale(*target, scale, shrinkDuration);
    currentTween.SetEase(engine::Ease::OutQuad);
  }
}

void AnimatedButton::OnPointerDown(engine::PointerEventData& /*eventData*/) { TweenTo(shrinkScale); }

void AnimatedButton::OnPointerUp(engine::PointerEventData& /*eventData*/) { TweenTo(originalScale); }

}  // namespace game

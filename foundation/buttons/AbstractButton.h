#pragma once
// The game's UI buttons. A click plays the button's sound, runs its click hook and, when the button
// has an analytics id, reports the click to the event tracker. Animated buttons also shrink while
// pressed and grow back when released.

#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class AbstractButton : public EntityBehaviour {
 public:
  SoundName soundName = SoundName::button;

  /// The analytics id of the button; empty reports nothing.
  virtual std::string ButtonID() const { return {}; }
  /// Deactivates / activates the button's object.
  virtual void Disable() { gameObject().SetActive(false); }
  virtual void Enable() { gameObject().SetActive(true); }
  bool Interactable() const;
  void SetInteractable(bool interactable);
  engine::Button* UiButton() const { return button.Get(); }

 protected:
  AbstractButton() = default;
  AbstractButton(const AbstractButton& other) : EntityBehaviour(other), soundName(other.soundName) {}
  void Awake() override { InitButton(); }
  /// Finds the UI button on this object and listens to its clicks.
  virtual void InitButton();
  virtual void OnClick() = 0;

  engine::Ref<engine::Button> button;

 private:
  void Clicked();
};

class AnimatedButton : public AbstractButton, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  /// Shrink the UI button's target graphic instead of this object.
  bool isShrinkButtonTarget = false;
  float shrinkDuration = 0.1f;
  engine::Vec3 shrinkScale{0.9f, 0.9f, 0.9f};

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  engine::Vec3 OriginalScale() const { return originalScale; }

 protected:
  AnimatedButton() = default;
  AnimatedButton(const AnimatedButton& other)
      : AbstractButton(other),
        engine::IPointerDownHandler(other),
        engine::IPointerUpHandler(other),
        isShrinkButtonTarget(other.isShrinkButtonTarget),
        shrinkDuration(other.shrinkDuration),
        shrinkScale(other.shrinkScale) {}
  void InitButton() override;
  void OnDestroy() override { currentTween.Kill(); }

 private:
  engine::Transform* Target() const;
  void TweenTo(engine::Vec3 scale);

  engine::Vec3 originalScale = engine::Vec3::One();
  engine::TweenHandle currentTween;
};

/// An animated button whose click runs the listeners of its onClick event.
class DefaultAnimatedButton : public engine::ComponentT<DefaultAnimatedButton, AnimatedButton> {
 public:
  std::string eventButtonId;
  engine::UiEvent<>& onClick() { return onClickEvent; }
  std::string ButtonID() const override { return eventButtonId; }

 protected:
  void OnClick() override { onClickEvent.Invoke(); }

 private:
  engine::UiEvent<> onClickEvent;
};

}  // namespace game

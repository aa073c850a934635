#pragma once
// A tappable sprite in the game world: a tap plays the button sound at once, bounces the sprite
// (shrink, then back) and runs the click hook when the bounce ends. A drag over it is no tap.

#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/SequenceHandle.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CustomButton : public EntityBehaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::SpriteRenderer> SpriteRenderer;
  /// Seconds per half of the bounce.
  float _time = 0.05f;
  /// How much the scale shrinks.
  float _decrease = 0.2f;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  /// The bounce and the click hook, without the drag check and without the sound.
  virtual void ClickWithoutSound();

 protected:
  CustomButton() = default;
  CustomButton(const CustomButton& other)
      : EntityBehaviour(other), engine::IPointerClickHandler(other), _time(other._time), _decrease(other._decrease) {}

  void Awake() override { InitButton(); }
  void OnDestroy() override { _sequence.Kill(); }
  virtual void InitButton();
  virtual engine::Task<void> ClickAnimation();
  virtual void OnClick() = 0;

 private:
  engine::Task<void> Tap(bool withSound);
  void RestoreScale();

  engine::SequenceHandle _sequence;
  engine::Vec3 _normalScale = engine::Vec3::One();
};

}  // namespace game

#pragma once
// Small looping effects: a pulse of scale, a pulse of alpha and a steady spin. Each runs while its
// object is enabled and puts its target back as it found it when disabled.

#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class PulseAnimation : public engine::ComponentT<PulseAnimation, EntityBehaviour> {
 public:
  PulseAnimation() = default;
  PulseAnimation(const PulseAnimation& other)
      : engine::ComponentT<PulseAnimation, EntityBehaviour>(other),
        targetScale(other.targetScale),
        pulseDuration(other.pulseDuration) {}
  float targetScale = 1.2f;
  float pulseDuration = 1;

 protected:
  void Awake() override { initialScale = transform().localScale(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vec3 initialScale = engine::Vec3::One();
  engine::TweenHandle pulseTween;
};

class FadePulseAnimation : public engine::ComponentT<FadePulseAnimation, EntityBehaviour> {
 public:
  FadePulseAnimation() = default;
  FadePulseAnimation(const FadePulseAnimation& other)
      : engine::ComponentT<FadePulseAnimation, EntityBehaviour>(other),
        targetFade(other.targetFade),
        pulseDuration(other.pulseDuration) {}
  float targetFade = 0;
  float pulseDuration = 1;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Image> targetImage;
  engine::Color initialColor = engine::Color::White();
  engine::TweenHandle pulseTween;
};

class RotateAnimation : public engine::ComponentT<RotateAnimation, EntityBehaviour> {
 public:
  RotateAnimation() = default;
  RotateAnimation(const RotateAnimation& other)
      : engine::ComponentT<RotateAnimation, EntityBehaviour>(other), rotateSpeed(other.rotateSpeed) {}
  /// Seconds per turn.
  float rotateSpeed = 1;

 protected:
  void Awake() override { initialRotation = transform().rawLocalEulerAngles(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vec3 initialRotation;
  engine::TweenHandle rotateTween;
};

}  // namespace game

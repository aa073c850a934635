/*
 * Each effect saves its target's resting value on waking, starts an endless tween from it when
 * enabled, and on disabling kills the tween and writes the value back. The kill comes first so
 * that no running tween can overwrite the restored value.
 */
#include "foundation/buttons/LoopAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

void PulseAnimation::OnEnable() {
  transform().SetLocalScale(initialScale);
  // Half the duration goes to each direction, as Yoyo plays the tween forwards and then backwards:
  // a duration of 1 grows for 0.5 seconds and shrinks for 0.5.
  pulseTween = engine::UiTweens::Scale(transform(), targetScale, pulseDuration / 2);
  pulseTween.SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
}

void PulseAnimation::OnDisable() {
  pulseTween.Kill();
  transform().SetLocalScale(initialScale);
}

void FadePulseAnimation::Awake() {
  targetImage = gameObject().GetComponent<engine::Image>();
  if (engine::Image* image = targetImage.Get()) initialColor = image->color;
}

void FadePulseAnimation::OnEnable() {
  engine::Image* image = targetImage.Get();
  if (image == nullptr) return;
  image->color = initialColor;
  pulseTween = engine::UiTweens::Fade(*image, targetFade, pulseDuration / 2);
  pulseTween.SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
}

void FadePulseAnimation::OnDisable() {
  pulseTween.Kill();
  if (engine::Image* image = targetImage.Get()) image->color = initialColor;
}

void RotateAnimation::OnEnable() {
  engine::Transform& t = transform();
  t.SetLocalEulerAngles(initialRotation);
  rotateTween = engine::Tweens::Rotate([&t] { return t.rawLocalEulerAngles(); },
                                       [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); }, {0, 0, -360},
                                       rotateSpeed, engine::RotateMode::Beyond360);
  // A relative turn of -360 degrees ends at the orientation it began with, so Restart shows no
  // jump.
  rotateTween.SetRelative().SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
  rotateTween.SetLink(gameObject().LifetimeToken());
}

void RotateAnimation::OnDisable() {
  rotateTween.Kill();
  transform().SetLocalEulerAngles(initialRotation);
}

}  // namespace game

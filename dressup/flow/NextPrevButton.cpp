/*
 * Sends clicks on the page buttons out over the bus and runs the pulse of the next button. The
 * outline's colour is remembered on Awake, faded by the pulse and put back by StopAnimate.
 */
#include "dressup/flow/NextPrevButton.h"

#include "engine/tween/Tweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

void PrevButton::OnClick() {
  EventBus::RaiseEvent<IUpButtonsController>([](IUpButtonsController* c) { c->OnPrevButtonClick(); });
}

void NextButton::Awake() {
  NextPrevButton::Awake();
  // Taken before a pulse can change the alpha, so this is the colour at rest.
  if (engine::Image* outline = outlineImage.Get()) outlineDefaultColor = outline->color;
}

void NextButton::OnClick() {
  EventBus::RaiseEvent<IUpButtonsController>([](IUpButtonsController* c) { c->OnNextButtonClick(); });
}

void NextButton::AnimateToNextScreen() {
  if (_isAnimated) return;
  _isAnimated = true;
  // The tween callbacks hold references instead of `this` and check them on each call, since the
  // objects can be destroyed while the tween runs.
  engine::Ref<engine::GameObject> target(&gameObject());
  engine::Ref<engine::Image> outline = outlineImage;
  if (engine::Image* image = outline.Get()) image->gameObject().SetActive(true);
  _sequence = engine::Tweens::Sequence();
  _sequence.Append(
      engine::Tweens::To(
          [target] { return target.Get() ? target->transform().localScale() : engine::Vec3::One(); },
          [target](engine::Vec3 s) {
            if (engine::GameObject* t = target.Get()) t->transform().SetLocalScale(s);
          },
          engine::Vec3{1.2f, 1.2f, 1.2f}, 0.5f)
          .SetEase(engine::Ease::InOutSine));
  if (outline.Get() != nullptr) {
    // Joined, not appended, so the glow rises during the same half second as the scale.
    _sequence.Join(engine::Tweens::To([outline] { return outline.Get() ? outline->color.a : 0.0f; },
                                      [outline](float a) {
                                        if (engine::Image* image = outline.Get()) image->color.a = a;
                                      },
                                      1.0f, 0.5f)
                       .SetEase(engine::Ease::InOutSine));
  }
  // Half a second up and half a second back, without end; only StopAnimate or the lifetime link
  // below finishes it.
  _sequence.SetLoops(-1, engine::LoopType::Yoyo);
  _sequence.SetLink(gameObject().LifetimeToken());
}

void NextButton::StopAnimate() {
  _isAnimated = false;
  if (_sequence.IsActive()) _sequence.Kill();
  if (engine::Image* outline = outlineImage.Get()) {
    outline->color = outlineDefaultColor;
    outline->gameObject().SetActive(false);
  }
}

}  // namespace game

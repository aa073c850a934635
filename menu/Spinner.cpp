/*
 * Turns a picture with one linear relative tween after another until it is stopped. The loop
 * rereads the shown flag and the generation after each turn, so Stop, or a newer Start, ends it at
 * its next check and not at the call itself.
 */
#include "menu/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void Spinner::Start(engine::Transform& picture) {
  activeNow_ = true;
  // Raising the generation retires an older loop: after Start, Stop, Start the first loop holds 1,
  // finds 2 and begins no further turn.
  Loop(owner_, this, &picture, ++generation_).Forget();
}

void Spinner::Stop(engine::Transform* picture) {
  // Cleared before the kill: a loop that wakes because of it must already find the flag false.
  activeNow_ = false;
  if (picture != nullptr) picture->SetLocalEulerAngles({0, 0, 0});
  if (tween_.IsActive()) tween_.Kill();
}

engine::Task<void> Spinner::Loop(engine::Ref<engine::Component> owner, Spinner* self, engine::Transform* picture,
                                 int generation) {
  // The spinner lives inside its owner: once the owner is gone nothing of it may be touched.
  while (owner && self->activeNow_ && self->generation_ == generation) {
    engine::Transform* target = picture;
    self->tween_ = engine::Tweens::Rotate([target] { return target->rawLocalEulerAngles(); },
                                          [target](engine::Vec3 e) { target->SetLocalEulerAngles(e); },
                                          {0, 0, -360}, self->seconds_, engine::RotateMode::Beyond360)
                       .SetRelative(true)
                       .SetEase(engine::Ease::Linear)
                       .SetLink(picture->gameObject().LifetimeToken());
    picture->SetLocalEulerAngles({0, 0, 0});
    // The wait uses a copy of the handle held by the coroutine, since the spinner may be gone
    // before the turn ends.
    engine::TweenHandle turn = self->tween_;
    auto done = co_await turn.AwaitCompletion();
    (void)done;
  }
}

}  // namespace game

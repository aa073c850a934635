/*
 * Drives the box through animator states and awaits the opening by polling the animator. The glow
 * runs as a separate coroutine whose task is dropped, so its length has no effect on when the
 * opening completes.
 */
#include "foundation/buttons/GiftAnimation3D.h"

#include <functional>

#include "engine/async/FrameWait.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/helpers/SpineExtensions.h"

namespace game {

void GiftAnimation3D::Show() {
  if (engine::Animator* animator = animationController.Get()) animator->Play(IDLE_ANIMATION_NAME);
}

engine::Task<void> GiftAnimation3D::Open() {
  engine::Ref<engine::Animator> animator = animationController;
  const bool opening = animator.Get() != nullptr && animator->Play(OPEN_ANIMATION_NAME);
  // Started before the early return, so the glow plays even when the box itself cannot open.
  PlayGlow(glowAnimation).Forget();
  if (!opening) co_return;
  std::function<bool()> opened = [animator] {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return true;
    const std::optional<engine::AnimatorStateInfo> info = a->GetCurrentAnimatorStateInfo(0);
    // Another state played over the opening ends the wait as well: the opening will not finish.
    return !info || info->name != OPEN_ANIMATION_NAME || info->normalizedTime >= 1.0f;
  };
  co_await engine::WaitUntil(opened);
}

// Static and given its own reference, so it touches no member after the wait and can outlast the
// component.
engine::Task<void> GiftAnimation3D::PlayGlow(engine::Ref<engine::SkeletonGraphic> glow) {
  if (glow.Get() == nullptr) co_return;
  glow->SetEnabled(true);
  co_await SpineExtensions::PlayAnimationAwait(glow->AnimationState(), GLOW_ANIMATION_NAME, false, 0);
  if (engine::SkeletonGraphic* alive = glow.Get()) alive->SetEnabled(false);
}

}  // namespace game

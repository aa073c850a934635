/*
 * Plays the box's and padlock's skeletal animations as coroutines that callers can await. Opening
 * the box runs two coroutines side by side: one plays the animation to its end and hides the
 * skeleton, the other polls two flags and may finish earlier. The animation listener sets one flag
 * and the end of the playback sets the other.
 */
#include "foundation/buttons/GiftAnimation.h"

#include <functional>

#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/SpineExtensions.h"

namespace game {
namespace {

void ClearTracks(engine::SkeletonAnimation* skeleton) {
  if (skeleton == nullptr) return;
  if (engine::AnimationState* state = skeleton->AnimationState()) state->ClearTracks();
}

}  // namespace

void GiftAnimation::Start() {
  Listen();
  ClearTracks(skeletonGraphic.Get());
}

// Remembering the state last listened to lets Start and Open both call this without doubling the
// listener, while a state that appeared or changed since Start still gets one.
void GiftAnimation::Listen() {
  engine::SkeletonAnimation* skeleton = skeletonGraphic.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  if (state == nullptr || state == listenedState_) return;
  listenedState_ = state;
  engine::Ref<GiftAnimation> self = this;
  engine::AnimationListener listener;
  listener.event = [self](engine::TrackEntry&, const engine::Event& e) {
    if (GiftAnimation* gift = self.Get(); gift != nullptr && e.Name() == OPEN_GIFT_EVENT_NAME) gift->giftOpened = true;
  };
  state->AddListener(std::move(listener));
}

engine::Task<void> GiftAnimation::Show() {
  engine::SkeletonAnimation* skeleton = skeletonGraphic.Get();
  if (skeleton == nullptr) co_return;
  // The skeleton can be destroyed while its animation is awaited, so it is looked up again before
  // idling.
  engine::Ref<engine::SkeletonAnimation> keep = skeleton;
  skeleton->SetEnabled(true);
  ClearTracks(skeleton);
  AudioClipPtr sound = appearanceSound;
  EventBus::RaiseEvent<IAudioManger>([&sound](IAudioManger* audio) { audio->PlayAnimationsSound(sound); });
  co_await SpineExtensions::PlayAnimationAwait(skeleton, APPEARANCE_ANIMATION_NAME, false, 0);
  if (engine::SkeletonAnimation* alive = keep.Get()) {
    if (engine::AnimationState* state = alive->AnimationState()) state->SetAnimation(0, IDLE_ANIMATION_NAME, true);
  }
}

engine::Task<void> GiftAnimation::Open() {
  // Both flags are cleared before playback starts; a value left by an earlier opening would end
  // the new wait at once.
  giftOpened = false;
  openingEnded_ = false;
  Listen();
  PlayOpening().Forget();
  engine::Ref<GiftAnimation> self = this;
  std::function<bool()> ready = [self] {
    GiftAnimation* gift = self.Get();
    // A destroyed gift also counts as ready, otherwise the wait would never end.
    return gift == nullptr || gift->giftOpened || gift->openingEnded_;
  };
  co_await engine::WaitUntil(ready);
}

engine::Task<void> GiftAnimation::PlayOpening() {
  engine::Ref<GiftAnimation> self = this;
  // Held apart from the component, so the skeleton is still hidden if only the gift is destroyed
  // during playback.
  engine::Ref<engine::SkeletonAnimation> skeleton = skeletonGraphic;
  AudioClipPtr sound = openSound;
  EventBus::RaiseEvent<IAudioManger>([&sound](IAudioManger* audio) { audio->PlayAnimationsSound(sound); });
  co_await SpineExtensions::PlayAnimationAwait(skeleton.Get(), OPEN_ANIMATION_NAME, false, 0);
  if (engine::SkeletonAnimation* alive = skeleton.Get()) {
    alive->SetEnabled(false);
    ClearTracks(alive);
  }
  if (GiftAnimation* gift = self.Get()) gift->openingEnded_ = true;
}

engine::Task<void> LockAnimation::Open() {
  engine::Ref<engine::SkeletonAnimation> skeleton = skeletonGraphic;
  if (skeleton.Get() == nullptr) co_return;
  skeleton->SetEnabled(true);
  co_await SpineExtensions::PlayAnimationAwait(skeleton.Get(), OPEN_ANIMATION_NAME, false, 0);
  if (engine::SkeletonAnimation* alive = skeleton.Get()) {
    alive->SetEnabled(false);
    ClearTracks(alive);
  }
}

}  // namespace game

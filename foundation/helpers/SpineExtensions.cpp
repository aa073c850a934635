#include "foundation/helpers/SpineExtensions.h"

#include <memory>

#include "engine/async/CompletionSource.h"

namespace game {
namespace {

// Shared by the entry's callbacks and the token's: the first outcome completes the source, the rest
// find it decided. The entry's callbacks stay attached (they may be running), but do nothing more.
struct Await {
  engine::CompletionSource<void> source;
  engine::CancellationRegistration registration;
  bool decided = false;
  void Decide() {
    if (decided) return;
    decided = true;
    source.TrySetResult();
  }
};

}  // namespace

engine::Task<void> SpineExtensions::PlayAnimationAwait(engine::AnimationState* state, std::string_view animationName,
                                                       bool loop, int trackIndex, engine::CancellationToken token) {
  if (state == nullptr) return engine::Task<void>::Completed();
  engine::TrackEntry* entry = state->SetAnimation(trackIndex, animationName, loop);
  if (entry == nullptr) return engine::Task<void>::Completed();
  auto await = std::make_shared<Await>();
  std::weak_ptr<Await> weak = await;
  auto decide = [weak](engine::TrackEntry&) {
    if (auto a = weak.lock()) a->Decide();
  };
  engine::AnimationListener& listener = entry->Listener();
  listener.complete = decide;
  listener.end = decide;
  listener.interrupt = decide;
  // The last word of an entry: nothing can be heard from it afterwards, so the await must not outlive it.
  listener.dispose = [await](engine::TrackEntry&) mutable {
    await->Decide();
    await->registration.Dispose();
  };
  if (token.CanBeCanceled()) {
    await->registration = token.Register([weak] {
      if (auto a = weak.lock()) a->Decide();
    });
  }
  return await->source.Task();
}

engine::Task<void> SpineExtensions::PlayAnimationAwait(engine::SkeletonAnimation* holder,
                                                       std::string_view animationName, bool loop, int trackIndex,
                                                       engine::CancellationToken token) {
  return PlayAnimationAwait(holder != nullptr ? holder->AnimationState() : nullptr, animationName, loop, trackIndex,
                            std::move(token));
}

}  // namespace game

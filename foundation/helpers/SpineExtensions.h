#pragma once
// Awaiting one skeletal animation: the await ends when the animation completes a play-through, leaves
// its track, is replaced, or the token is cancelled, whichever comes first; it never raises, and the
// caller cannot tell which of these it was.

#include <string_view>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

class SpineExtensions {
 public:
  /// Sets the animation on the track and completes at its first outcome. No state, or a name the
  /// skeleton lacks, completes at once.
  static engine::Task<void> PlayAnimationAwait(engine::AnimationState* state, std::string_view animationName,
                                               bool loop, int trackIndex,
                                               engine::CancellationToken token = engine::CancellationToken::None());
  /// The same on a skeleton component (none, or one without a runtime, completes at once).
  static engine::Task<void> PlayAnimationAwait(engine::SkeletonAnimation* holder, std::string_view animationName,
                                               bool loop, int trackIndex,
                                               engine::CancellationToken token = engine::CancellationToken::None());
};

}  // namespace game

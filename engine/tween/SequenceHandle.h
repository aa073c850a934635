#pragma once
// A handle to a sequence: a TweenHandle that can also build the timeline. Build it before its first
// step; additions to a started sequence are refused with a warning.

#include <memory>

#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<SequenceTween>& sequence)
      : TweenHandle(sequence), sequence_(sequence) {}

  /// Moves `tween` into the sequence at its end; the sequence owns and drives it from now on.
  SequenceHandle& Append(const TweenHandle& tween);
  /// Moves `tween` into the sequence alongside the tween added last.
  SequenceHandle& Join(const TweenHandle& tween);
  /// Moves `tween` into the sequence at `time` seconds.
  SequenceHandle& Insert(float time, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(Callback callback);
  SequenceHandle& InsertCallback(float time, Callback callback);

 private:
  std::weak_ptr<SequenceTween> sequence_;
};

}  // namespace engine

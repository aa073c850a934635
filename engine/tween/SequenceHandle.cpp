/*
 * Forwards timeline-building calls to a sequence held only weakly. On an empty or expired handle
 * each call does nothing, and every method returns the handle so that calls can be chained.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // A refused tween shows only as the warning logged by SequenceTween::Place; the result is
  // dropped and the chain goes on.
  if (auto sequence = sequence_.lock()) sequence->Append(tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (auto sequence = sequence_.lock()) sequence->Join(tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
  if (auto sequence = sequence_.lock()) sequence->Insert(time, tween.Lock());
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  // The sequence ignores a length that is not positive, without a warning.
  if (auto sequence = sequence_.lock()) sequence->AppendInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (auto sequence = sequence_.lock()) sequence->PrependInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(Callback callback) {
  if (auto sequence = sequence_.lock()) sequence->AppendCallback(std::move(callback));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, Callback callback) {
  if (auto sequence = sequence_.lock()) sequence->InsertCallback(time, std::move(callback));
  return *this;
}

}  // namespace engine

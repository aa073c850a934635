/*
 * Forwards a caller's queries and settings to a tween that may already be gone. Each call locks
 * the weak pointer, acts only if that succeeds, and otherwise returns a neutral value or drops the
 * request. Setters return the handle either way, so a chain carries on harmlessly after the
 * tween's death.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/AnimationCurve.h"

namespace engine {

// The outcome is held strongly and the tween weakly, so IsActive and IsCompleted still answer
// after the tween is destroyed. A null tween leaves both empty, which reads as inactive.
TweenHandle::TweenHandle(const std::shared_ptr<Tween>& tween)
    : tween_(tween), outcome_(tween ? tween->Outcome() : nullptr) {}

bool TweenHandle::IsPlaying() const {
  auto tween = tween_.lock();
  return tween && tween->IsPlaying();
}

float TweenHandle::Elapsed(bool includeLoops) const {
  auto tween = tween_.lock();
  return tween ? static_cast<float>(tween->Elapsed(includeLoops)) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
  auto tween = tween_.lock();
  // Infinity survives the cast to float. For a speed-based tween the figure is a duration only
  // after it has started.
  return tween ? static_cast<float>(tween->Duration(includeLoops)) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
  auto tween = tween_.lock();
  return tween ? tween->CompletedLoops() : 0;
}

void TweenHandle::Kill(bool complete) const {
  // The locked pointer keeps the tween alive through its own callbacks, even if one of them makes
  // the manager sweep it from its list.
  if (auto tween = tween_.lock()) tween->Kill(complete);
}

void TweenHandle::Pause() const {
  if (auto tween = tween_.lock()) tween->Pause();
}

void TweenHandle::Play() const {
  // Play picks up where it stopped, as a paused Update leaves both the delay and the elapsed time
  // untouched.
  if (auto tween = tween_.lock()) tween->Play();
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot, float period) {
  if (auto tween = tween_.lock()) tween->SetEase(ease, overshoot, period);
  return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  auto tween = tween_.lock();
  if (!tween) return *this;
  // The curve is copied, so the caller's may change or go away; copies of the function share this
  // one.
  auto shared = std::make_shared<const AnimationCurve>(curve);
  tween->SetEaseFunction([shared](float time, float duration, float, float) {
    const float start = shared->StartTime();
    const float span = shared->EndTime() - start;
    // Maps tween time onto the key span: for keys from 2 to 6 and a duration of 4, time 1 gives
    // fraction 0.25 and reads the curve at 3. A zero duration reads the end of the curve.
    const float fraction = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    return shared->Evaluate(start + fraction * span);
  });
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseFunction ease) {
  // An empty function brings back the ease set by enum.
  if (auto tween = tween_.lock()) tween->SetEaseFunction(std::move(ease));
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto tween = tween_.lock()) tween->SetLoops(loops, type);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto tween = tween_.lock()) tween->SetDelay(seconds);
  return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
  if (auto tween = tween_.lock()) tween->SetSpeedBased(speedBased);
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (auto tween = tween_.lock()) tween->SetRelative(relative);
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  // The manager reads this flag on every step, so it can be switched while the tween runs.
  if (auto tween = tween_.lock()) tween->SetUnscaled(unscaled);
  return *this;
}

TweenHandle& TweenHandle::SetId(std::int64_t id) {
  if (auto tween = tween_.lock()) tween->SetId(id);
  return *this;
}

TweenHandle& TweenHandle::SetLink(std::weak_ptr<const void> link) {
  if (auto tween = tween_.lock()) tween->SetLink(std::move(link));
  return *this;
}

TweenHandle& TweenHandle::From(bool relative) {
  if (auto tween = tween_.lock()) tween->From(relative);
  return *this;
}

TweenHandle& TweenHandle::OnStart(Callback callback) {
  // There is one slot per event, so a second callback replaces the first; this holds for the other
  // events below too.
  if (auto tween = tween_.lock()) tween->SetOnStart(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(Callback callback) {
  if (auto tween = tween_.lock()) tween->SetOnUpdate(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnStepComplete(Callback callback) {
  if (auto tween = tween_.lock()) tween->SetOnStepComplete(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnComplete(Callback callback) {
  if (auto tween = tween_.lock()) tween->SetOnComplete(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnKill(Callback callback) {
  // If the tween has already ended, the callback is never called, not even late.
  if (auto tween = tween_.lock()) tween->SetOnKill(std::move(callback));
  return *this;
}

}  // namespace engine

/*
 * Moves a tween's playhead through delay, loops and easing, and ends the tween exactly once.
 * Update and Kill both go through AdvanceTo, which starts the tween on first use, clamps the time,
 * calls the subclass's Render and fires callbacks; Finish then settles the shared outcome and
 * wakes waiting coroutines. Nearly every step can run user code that kills the tween, so IsActive
 * is read again after each such call. A nested tween ignores Update and Kill, because its sequence
 * drives it.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0), outcome_(std::make_shared<TweenOutcome>()) {}

Tween::~Tween() {
  // Safety net: a tween dropped without ending (never registered, or its owner went away) must not
  // leave an awaiting coroutine suspended forever.
  if (!outcome_->ended) {
    outcome_->ended = true;
    // The outcome is marked ended but not completed, so a coroutine woken here gets false from its
    // await.
    ResumeWaiters();
  }
}

void Tween::SetEase(Ease ease, float overshoot, float period) {
  ease_ = ease;
  overshoot_ = overshoot;
  period_ = period;
  // EasedFraction prefers a custom function, so an old one left here would hide the new ease.
  customEase_ = nullptr;
}

void Tween::SetLoops(int loops, LoopType type) {
  // Any negative count is stored as -1, so -5 loops forever, and 0 becomes 1.
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
}

void Tween::From(bool /*relative*/) {}

int Tween::EffectiveLoops() const {
  // With no time to loop in, a zero-length tween plays once.
  return duration_ > 0 ? loops_ : 1;
}

double Tween::FullDuration() const {
  const int loops = EffectiveLoops();
  return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * loops;
}

double Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0) return elapsed_;
  int loop = 0;
  double position = 0;
  Locate(elapsed_, loop, position);
  return position;
}

double Tween::Duration(bool includeLoops) const { return includeLoops ? FullDuration() : duration_; }

int Tween::CompletedLoops() const {
  // A zero-length tween has no time to divide by, so the flag set by AdvanceTo answers instead.
  if (duration_ <= 0) return atEnd_ ? 1 : 0;
  const int loops = EffectiveLoops();
  const double done = std::floor(elapsed_ / duration_);
  return loops < 0 ? static_cast<int>(done) : static_cast<int>(std::min<double>(done, loops));
}

float Tween::EasedFraction(double position, int loop) const {
  // Odd loops of a yoyo read the ease from the far end: with duration 2, position 0.5 in loop 1 is
  // eased as 1.5.
  const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
  const float p = static_cast<float>(backwards ? duration_ - position : position);
  if (customEase_) return customEase_(p, duration_, overshoot_, period_);
  return EvaluateEase(ease_, p, duration_, overshoot_, period_);
}

void Tween::ResolveSpeedBased(float distance) {
  // Before the start the "duration" field holds the speed.
  const float speed = duration_;
  // Overwrites the speed, so it can run only once: distance 10 at speed 4 gives 2.5 seconds. A
  // zero speed or an endless distance gives 0, which plays as a single zero-length step.
  duration_ = speed > 0 && std::isfinite(distance) ? distance / speed : 0;
}

void Tween::Locate(double target, int& loop, double& position) const {
  if (duration_ <= 0) {
    loop = 0;
    position = 0;
    return;
  }
  const int loops = EffectiveLoops();
  loop = static_cast<int>(std::floor(target / duration_));
  position = target - static_cast<double>(loop) * duration_;
  // The exact end belongs to the last loop, not to the start of one more. With duration 2 and 3
  // loops, time 5 gives loop 2, position 1, while time 6 gives loop 2, position 2.
  if (loops >= 0 && loop >= loops) {
    loop = loops - 1;
    position = duration_;
  }
}

bool Tween::EnsureStarted(bool callbacks) {
  if (started_) return IsActive();
  // Set before Startup and OnStart, so a nested call from either does not start the tween again.
  started_ = true;
  Startup();
  if (callbacks && onStart_) onStart_();
  return IsActive();
}

bool Tween::AdvanceTo(double target, bool callbacks, double endAt) {
  if (!EnsureStarted(callbacks)) return false;
  const double full = FullDuration();
  // For an endless tween the default end is infinity, so normal play never reports it as finished.
  if (endAt < 0) endAt = full;
  if (target < 0) target = 0;
  if (target > full) target = full;
  const double previous = elapsed_;
  elapsed_ = target;
  // A step of zero length counts as forward, so it still renders and fires OnUpdate.
  const bool forward = target >= previous;
  firingCallbacks_ = callbacks && forward;

  if (duration_ <= 0) {
    Render(0, 0);
    if (!IsActive()) return false;
    if (firingCallbacks_) {
      if (onUpdate_) onUpdate_();
      if (!IsActive()) return false;
      if (onStepComplete_) onStepComplete_();
      if (!IsActive()) return false;
    }
    atEnd_ = true;
    return true;
  }

  int loop = 0;
  double position = 0;
  // Going back renders just the final position, without stopping at the loop ends in between.
  if (!forward) {
    atEnd_ = false;
    Locate(target, loop, position);
    Render(position, loop);
    return false;
  }

  const int loops = EffectiveLoops();
  const auto completedAt = [&](double t) {
    const double done = std::floor(t / duration_);
    return loops < 0 ? done : std::min<double>(done, loops);
  };
  const double before = completedAt(previous);
  const double after = completedAt(target);
  const bool finished = target >= endAt;
  // Each loop end crossed in this step is rendered, so a long step skips no OnStepComplete. With
  // duration 2 and 3 loops, going from 1.5 to 4.5 shows the ends of loops 0 and 1, then loop 2 at
  // 0.5.
  for (double k = before; k < after; ++k) {
    Render(duration_, static_cast<int>(k));
    if (!IsActive()) return false;
    const bool last = finished && k + 1 >= after;
    if (firingCallbacks_) {
      // OnUpdate fires once per step: here when the step ends the tween, otherwise after the final
      // render below.
      if (last && onUpdate_) onUpdate_();
      if (!IsActive()) return false;
      if (onStepComplete_) onStepComplete_();
      if (!IsActive()) return false;
    }
    if (last) {
      atEnd_ = true;
      return true;
    }
  }
  Locate(target, loop, position);
  Render(position, loop);
  if (!IsActive()) return false;
  if (firingCallbacks_ && onUpdate_) onUpdate_();
  return false;
}

void Tween::RewindTo(double target) {
  if (duration_ <= 0) {
    // Nothing to show before the end of a zero-length tween; just make it playable again.
    elapsed_ = 0;
    atEnd_ = false;
    return;
  }
  // Already at or before `target`: showing it again could overwrite a later child sharing the target.
  if (!started_ || target >= elapsed_) return;
  // An unstarted child never gets here, since AdvanceTo would run Startup and read its start value
  // too early.
  AdvanceTo(target, false);
}

void Tween::Update(float deltaTime) {
  if (!IsActive() || owner_) return;
  // Checked before the pause flag, so a paused tween also ends when its link expires.
  if (HasExpiredLink()) {
    Finish(false, false);
    return;
  }
  if (!playing_) return;
  double step = deltaTime > 0 ? deltaTime : 0;
  if (delayElapsed_ < delay_) {
    delayElapsed_ += step;
    if (delayElapsed_ < delay_) return;
    // Time left over from the delay is played at once: delay 0.5 with 0.4 waited and a step of 0.2
    // leaves 0.1.
    step = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
  }
  const bool done = AdvanceTo(elapsed_ + step, true);
  if (IsActive() && done) Finish(true, true);
}

void Tween::Kill(bool complete) {
  if (!IsActive() || owner_) return;
  if (!complete) {
    Finish(false, false);
    return;
  }
  if (HasExpiredLink()) {
    // The target is gone: completing would run the setter on it.
    Finish(false, false);
    return;
  }
  // A callback run by the jump to the end may ask to complete again; once is enough.
  if (completing_) return;
  completing_ = true;
  delayElapsed_ = delay_;
  // Must come before FullDuration, because a speed-based tween learns its duration in Startup.
  if (!EnsureStarted(true)) return;
  double end = FullDuration();
  if (std::isinf(end)) {
    // Endless loops complete at the end of the loop they are in.
    end = (std::floor(elapsed_ / duration_) + 1) * duration_;
  }
  // With duration 2 and 5 seconds played, an endless tween jumps to 6.
  AdvanceTo(end, true, end);
  if (IsActive()) Finish(true, true);
}

void Tween::Finish(bool completed, bool fireOnComplete) {
  if (!IsActive()) return;
  // Marked ended before any callback runs, so a Kill from OnComplete or OnKill does nothing.
  outcome_->ended = true;
  outcome_->completed = completed;
  if (completed && fireOnComplete && onComplete_) onComplete_();
  if (onKill_) onKill_();
  OnEnded(completed);
  ResumeWaiters();
}

void Tween::ResumeWaiters() {
  // The list is moved out first, so the loop touches no member while resumed coroutines run.
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto waiter : waiters) waiter.resume();
}

}  // namespace engine

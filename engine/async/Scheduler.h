#pragma once
// The frame-driven scheduler: the frame loop calls it at fixed points of every frame, and it resumes the
// coroutines waiting for those points. One per engine instance; main thread only.
//
// Rules the game's order of events depends on:
// - waits resume in the order they were queued (FIFO), per point;
// - frame-counted waits (NextFrame, DelayFrame, WaitUntil / WaitWhile, Delay) never resume in the frame
//   they were queued in; WaitUntil / WaitWhile are first tested at the next frame's update point;
// - point waits (WaitForFixedUpdate, WaitForEndOfFrame, Yield to late update) resume at the next pass of
//   their point that starts after they were queued, which may be later in the same frame;
// - a wait queued while a point is being processed waits for the next pass of that point.

#include <cstdint>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/WaitList.h"
#include "engine/async/WaitTypes.h"

namespace engine {

class FrameWait;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  /// Coroutines still waiting here are destroyed without resuming (with whatever waits on them).
  ~Scheduler();

  /// The scheduler the waits queue on; null outside a ScopedScheduler.
  static Scheduler* Current() { return current_; }

  // The frame loop's calls, in this order within one frame.
  void BeginFrame(uint64_t frameIndex, double time, double unscaledTime, double realtime, float deltaTime,
                  float unscaledDeltaTime);
  /// Before each RunFixedStepWaits: the fixed-step clock of that step.
  void SetFixedTime(double fixedTime) { fixedTime_ = fixedTime; }
  /// After each fixed step (zero or more per frame).
  void RunFixedStepWaits() { RunPass(fixed_); }
  /// The update point, after the components' Update.
  void RunUpdateWaits() { RunPass(update_); }
  /// After LateUpdate.
  void RunLateWaits() { RunPass(late_); }
  /// After rendering.
  void RunEndOfFrameWaits() { RunPass(endOfFrame_); }

  /// Application exit: cancels the application-exit token. Pending waits stay queued.
  void CancelAll() { exit_.Cancel(); }
  /// Cancelled by CancelAll.
  CancellationToken ApplicationExitToken() const { return exit_.Token(); }

  uint64_t Frame() const { return frame_; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double Realtime() const { return realtime_; }
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double FixedTime() const { return fixedTime_; }
  /// The reading of a delay clock.
  double Clock(DelayType type) const;

  /// Queues a wait (called by FrameWait when it suspends).
  void Enqueue(FrameWait& wait);

 private:
  friend class ScopedScheduler;

  detail::WaitList& ListFor(FrameTiming point);
  bool IsDue(FrameWait& wait) const;
  void RunPass(detail::WaitList& list);

  static inline Scheduler* current_ = nullptr;

  detail::WaitList fixed_;
  detail::WaitList update_;
  detail::WaitList late_;
  detail::WaitList endOfFrame_;
  CancellationTokenSource exit_;
  uint64_t frame_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double fixedTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
};

/// Makes a scheduler Current() for a scope and restores the previous one after.
class ScopedScheduler {
 public:
  explicit ScopedScheduler(Scheduler& scheduler) : previous_(Scheduler::current_) {
    Scheduler::current_ = &scheduler;
  }
  ~ScopedScheduler() { Scheduler::current_ = previous_; }
  ScopedScheduler(const ScopedScheduler&) = delete;
  ScopedScheduler& operator=(const ScopedScheduler&) = delete;

 private:
  Scheduler* previous_;
};

/// The current scheduler's application-exit token; None() when there is no current scheduler.
CancellationToken ApplicationExitToken();
/// Cancels the current scheduler's application-exit token (the platform's quit signal).
void TriggerApplicationExit();

}  // namespace engine

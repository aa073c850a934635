#pragma once
// The frame-timed waits: `co_await NextFrame();`, `co_await Delay(0.5);`, `co_await WaitUntil(pred);`.
// Each returns a FrameWait awaiter that queues itself on Scheduler::Current() when awaited. With a
// cancellable token, cancelling it resumes the awaiter at once with OperationCanceledException (an
// already-cancelled token throws without suspending).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/async/WaitList.h"
#include "engine/async/WaitTypes.h"

namespace engine {

class Scheduler;

class FrameWait : public detail::WaitLink {
 public:
  enum class Kind : uint8_t {
    Point,      ///< the next pass of the point
    Frames,     ///< the point's pass in frame queued + frames
    Predicate,  ///< tested at each update point from the next frame on
    Delay,      ///< the first update point where the elapsed time reaches the duration
  };

  FrameWait(FrameTiming point, Kind kind, CancellationToken token)
      : point_(point), kind_(kind), token_(std::move(token)) {}
  // Awaiters are moved only before they are awaited (into a Task parameter, for example).
  FrameWait(FrameWait&&) noexcept = default;
  FrameWait& operator=(FrameWait&&) = delete;
  ~FrameWait() { token_.RemoveCallback(std::exchange(callbackId_, 0)); }

  bool await_ready() noexcept;
  /// Throws std::logic_error when there is no current scheduler.
  void await_suspend(std::coroutine_handle<> awaiter);
  void await_resume();

 private:
  friend class Scheduler;
  friend FrameWait DelayFrame(int, FrameTiming, CancellationToken);
  friend FrameWait Delay(double, DelayType, CancellationToken);
  friend FrameWait WaitUntil(std::function<bool()>, CancellationToken);
  friend FrameWait WaitWhile(std::function<bool()>, CancellationToken);

  void OnCanceled();

  std::coroutine_handle<> awaiter_;
  FrameTiming point_;
  Kind kind_;
  bool immediate_ = false;  // DelayFrame(0): nothing to wait for
  bool endsWhen_ = true;    // the predicate result that ends the wait
  bool canceled_ = false;
  DelayType delayType_ = DelayType::GameTime;
  int frames_ = 0;
  uint64_t queuedFrame_ = 0;
  uint64_t targetFrame_ = 0;
  double start_ = 0;
  double duration_ = 0;
  std::function<bool()> predicate_;
  CancellationToken token_;
  uint64_t callbackId_ = 0;
  std::exception_ptr error_;
};

/// Resumes at the point's pass of frame current + n (n <= 0: does not suspend). LateUpdate counts the
/// frames at the end of each late update.
FrameWait DelayFrame(int frames, FrameTiming timing = FrameTiming::Update, CancellationToken token = {});
inline FrameWait DelayFrame(int frames, CancellationToken token) {
  return DelayFrame(frames, FrameTiming::Update, std::move(token));
}
/// Resumes at the next frame's update point.
inline FrameWait NextFrame(CancellationToken token = {}) {
  return DelayFrame(1, FrameTiming::Update, std::move(token));
}

/// Resumes at the first update point, in a later frame, where `seconds` have passed on the clock since
/// the wait was queued. A negative duration counts as zero (the next frame).
FrameWait Delay(double seconds, DelayType type = DelayType::GameTime, CancellationToken token = {});
inline FrameWait Delay(double seconds, CancellationToken token) {
  return Delay(seconds, DelayType::GameTime, std::move(token));
}

/// Resumes at the first update point, from the next frame on, where the predicate is true. A predicate
/// that throws passes its error to the awaiter.
FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
/// Resumes at the first update point, from the next frame on, where the predicate is false.
FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

/// Resumes at the next pass of the timing point. Update means the next frame's update point; the other
/// points may come later in the current frame.
inline FrameWait Yield(FrameTiming timing, CancellationToken token = {}) {
  if (timing == FrameTiming::Update) return NextFrame(std::move(token));
  return FrameWait(timing, FrameWait::Kind::Point, std::move(token));
}
/// Resumes after the next fixed step.
inline FrameWait WaitForFixedUpdate(CancellationToken token = {}) {
  return Yield(FrameTiming::FixedUpdate, std::move(token));
}
/// Resumes after rendering, at the end of the current frame (of the next one when queued after it).
inline FrameWait WaitForEndOfFrame(CancellationToken token = {}) {
  return Yield(FrameTiming::EndOfFrame, std::move(token));
}

}  // namespace engine

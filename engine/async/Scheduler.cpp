/*
 * Parks suspended coroutines on one intrusive list per timing point and resumes them when the
 * frame loop runs that point's pass. An awaited FrameWait is stamped by Enqueue with the current
 * frame and clock, then stays listed until RunPass finds it due or OnCanceled pulls it out. Either
 * way await_resume runs next and turns the flags left on the wait into an exception or a normal
 * return. BeginFrame has to come before a frame's passes, because IsDue compares against the
 * values it stores.
 */
#include "engine/async/Scheduler.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Frame clocks are sums of float deltas: without some slack a 0.1 s delay at 60 frames a second would
// end one frame late whenever the sum lands a hair below the duration.
constexpr double kTimeSlack = 1e-6;

}  // namespace

Scheduler::~Scheduler() {
  // Destroying a frame can run destructors that queue new waits here (a released gate resumes its next
  // holder), so keep going until every list stays empty.
  detail::WaitList* lists[] = {&fixed_, &update_, &late_, &endOfFrame_};
  bool any = true;
  while (any) {
    any = false;
    for (detail::WaitList* list : lists) {
      while (!list->Empty()) {
        any = true;
        auto* wait = static_cast<FrameWait*>(list->PopFront());
        // The wait lives inside the frame destroyed here, so nothing may touch it afterwards.
        wait->awaiter_.destroy();
      }
    }
  }
  if (current_ == this) current_ = nullptr;
}

void Scheduler::BeginFrame(uint64_t frameIndex, double time, double unscaledTime, double realtime,
                           float deltaTime, float unscaledDeltaTime) {
  frame_ = frameIndex;
  time_ = time;
  unscaledTime_ = unscaledTime;
  realtime_ = realtime;
  deltaTime_ = deltaTime;
  unscaledDeltaTime_ = unscaledDeltaTime;
}

double Scheduler::Clock(DelayType type) const {
  switch (type) {
    case DelayType::GameTime:
      return time_;
    case DelayType::Unscaled:
      return unscaledTime_;
    case DelayType::Realtime:
      return realtime_;
  }
  return time_;
}

detail::WaitList& Scheduler::ListFor(FrameTiming point) {
  switch (point) {
    case FrameTiming::FixedUpdate:
      return fixed_;
    case FrameTiming::Update:
      return update_;
    case FrameTiming::LateUpdate:
      return late_;
    case FrameTiming::EndOfFrame:
      return endOfFrame_;
  }
  return update_;
}

void Scheduler::Enqueue(FrameWait& wait) {
  wait.queuedFrame_ = frame_;
  // Queued in frame 10 with frames_ = 1, the target is frame 11. DelayFrame marks counts of zero
  // or less as immediate, so they finish in await_ready without reaching this cast.
  wait.targetFrame_ = frame_ + static_cast<uint64_t>(wait.frames_);
  if (wait.kind_ == FrameWait::Kind::Delay) wait.start_ = Clock(wait.delayType_);
  ListFor(wait.point_).PushBack(&wait);
}

bool Scheduler::IsDue(FrameWait& wait) const {
  switch (wait.kind_) {
    case FrameWait::Kind::Point:
      return true;
    case FrameWait::Kind::Frames:
      return frame_ >= wait.targetFrame_;
    case FrameWait::Kind::Delay:
      // The frame test holds a zero duration back to the next frame. With start 2.0 and duration
      // 0.5, a clock of 2.4999995 already counts as due thanks to the slack.
      return frame_ > wait.queuedFrame_ &&
             Clock(wait.delayType_) - wait.start_ + kTimeSlack >= wait.duration_;
    case FrameWait::Kind::Predicate:
      if (frame_ <= wait.queuedFrame_) return false;
      try {
        return wait.predicate_() == wait.endsWhen_;
      } catch (...) {
        // Kept for await_resume, so the error surfaces in the waiting coroutine and not in the
        // frame loop.
        wait.error_ = std::current_exception();
        return true;
      }
  }
  return true;
}

void Scheduler::RunPass(detail::WaitList& list) {
  // Take everything queued so far; what the resumed coroutines queue lands in `list` for the next pass.
  detail::WaitList pending;
  pending.SpliceFront(list);
  detail::WaitList kept;
  while (!pending.Empty()) {
    auto* wait = static_cast<FrameWait*>(pending.PopFront());
    // While unlinked for its test, a cancellation only flags the wait; it is resumed here.
    bool due = IsDue(*wait) || wait->canceled_;
    if (!due) {
      kept.PushBack(wait);
      continue;
    }
    try {
      wait->awaiter_.resume();
    } catch (const std::exception& error) {
      PlatformLog::Exception(error.what());
    }
  }
  // Waits not yet due go back ahead of those queued during the pass, which keeps FIFO order: with
  // A, B, C queued, if only B is due and it queues D, the list ends as A, C, D.
  list.SpliceFront(kept);
}

CancellationToken ApplicationExitToken() {
  Scheduler* scheduler = Scheduler::Current();
  return scheduler ? scheduler->ApplicationExitToken() : CancellationToken::None();
}

void TriggerApplicationExit() {
  if (Scheduler* scheduler = Scheduler::Current()) scheduler->CancelAll();
}

// ---- FrameWait ----

bool FrameWait::await_ready() noexcept {
  // Tested before immediate_, so a cancelled token makes even DelayFrame(0) throw from
  // await_resume.
  if (token_.IsCancellationRequested()) {
    canceled_ = true;
    return true;
  }
  return immediate_;
}

void FrameWait::await_suspend(std::coroutine_handle<> awaiter) {
  Scheduler* scheduler = Scheduler::Current();
  if (scheduler == nullptr) throw std::logic_error("a frame wait was awaited with no current scheduler");
  awaiter_ = awaiter;
  scheduler->Enqueue(*this);
  // The callback captures this, so the wait must keep its address until the callback is removed.
  callbackId_ = token_.AddCallback([this] { OnCanceled(); });
}

void FrameWait::await_resume() {
  token_.RemoveCallback(std::exchange(callbackId_, 0));
  // Cancellation wins when the predicate also threw.
  if (canceled_) throw OperationCanceledException();
  if (error_) std::rethrow_exception(error_);
}

void FrameWait::OnCanceled() {
  canceled_ = true;
  callbackId_ = 0;
  // An unlinked wait is one RunPass has popped for testing, for example when its own predicate
  // cancels the token; resuming it here too would resume it twice.
  if (IsLinked()) {
    Unlink();
    // The resumed coroutine may destroy this wait, so no member is used after the call.
    awaiter_.resume();
  }
}

FrameWait DelayFrame(int frames, FrameTiming timing, CancellationToken token) {
  FrameWait wait(timing, FrameWait::Kind::Frames, std::move(token));
  wait.frames_ = frames;
  wait.immediate_ = frames <= 0;
  return wait;
}

FrameWait Delay(double seconds, DelayType type, CancellationToken token) {
  FrameWait wait(FrameTiming::Update, FrameWait::Kind::Delay, std::move(token));
  wait.delayType_ = type;
  // NaN fails the comparison and also becomes zero.
  wait.duration_ = seconds > 0 ? seconds : 0;
  return wait;
}

FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  FrameWait wait(FrameTiming::Update, FrameWait::Kind::Predicate, std::move(token));
  wait.predicate_ = std::move(predicate);
  wait.endsWhen_ = true;
  return wait;
}

FrameWait WaitWhile(std::function<bool()> predicate, CancellationToken token) {
  FrameWait wait = WaitUntil(std::move(predicate), std::move(token));
  wait.endsWhen_ = false;
  return wait;
}

}  // namespace engine

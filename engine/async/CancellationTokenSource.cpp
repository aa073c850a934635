/*
 * Owns a cancellation state shared with its tokens, and cancels it by hand, from a parent token or
 * after a delay. Parent callbacks and the delay coroutine reach that state through weak pointers,
 * so neither keeps it alive. Each delay gets a separate cancellation state, which stops the wait
 * without cancelling the tokens.
 */
#include "engine/async/CancellationTokenSource.h"

#include <stdexcept>
#include <utility>

#include "engine/async/FrameWait.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

namespace engine {
namespace {

// Parameters by value: the frame must own everything it uses after a suspension.
Task<void> CancelWhenElapsed(std::weak_ptr<detail::CancellationState> target, double seconds, DelayType type,
                             CancellationToken timerToken) {
  Task<bool> wait = SuppressCancellationThrow(Delay(seconds, type, timerToken));
  bool stopped = co_await std::move(wait);
  // A stopped timer ends the wait with true instead of an exception, so a replaced or disposed
  // delay leaves the target alone.
  if (stopped) co_return;
  if (auto state = target.lock()) state->Cancel();
}

}  // namespace

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() {
  StopTimer();
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)),
      links_(std::move(other.links_)),
      timer_(std::move(other.timer_)),
      disposed_(other.disposed_) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    // Must come before timer_ is overwritten, or the old delay could no longer be stopped.
    StopTimer();
    state_ = std::move(other.state_);
    links_ = std::move(other.links_);
    timer_ = std::move(other.timer_);
    disposed_ = other.disposed_;
  }
  return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    std::initializer_list<CancellationToken> parents) {
  CancellationTokenSource source;
  std::weak_ptr<detail::CancellationState> child = source.state_;
  for (const CancellationToken& parent : parents) {
    // A parent already cancelled runs this inside Register, so the source is returned cancelled.
    // The capture stays valid when the source is moved, since the state object remains the same.
    source.links_.push_back(parent.Register([child] {
      if (auto state = child.lock()) state->Cancel();
    }));
  }
  return source;
}

CancellationToken CancellationTokenSource::Token() const {
  return CancellationToken(state_);
}

bool CancellationTokenSource::IsCancellationRequested() const {
  return state_ && state_->IsCanceled();
}

void CancellationTokenSource::Cancel() {
  if (!state_ || disposed_) return;
  // A callback may destroy this source (an object torn down by its own cancellation): hold the state.
  std::shared_ptr<detail::CancellationState> state = state_;
  state->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds, DelayType type) {
  if (!state_ || disposed_ || state_->IsCanceled()) return;
  if (Scheduler::Current() == nullptr) throw std::logic_error("CancelAfter needs a current scheduler");
  // The last call wins: after CancelAfter(5) and then CancelAfter(2), only the 2 second delay can
  // still cancel.
  StopTimer();
  timer_ = std::make_shared<detail::CancellationState>();
  CancelWhenElapsed(state_, seconds, type, CancellationToken(timer_)).Forget();
}

void CancellationTokenSource::Dispose() {
  disposed_ = true;
  links_.clear();
  StopTimer();
}

void CancellationTokenSource::StopTimer() {
  if (timer_) {
    // Moved out before Cancel, which runs callbacks synchronously, so a nested call finds no
    // timer.
    std::shared_ptr<detail::CancellationState> timer = std::move(timer_);
    timer->Cancel();
  }
}

}  // namespace engine

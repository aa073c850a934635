/*
 * Passes a single permit between coroutines through a queue kept in shared state. A wait takes the
 * permit at once or queues a waiter, which a release or a cancellation then removes, whichever
 * comes first. Leases hold the same state, so they can release after the gate object is gone.
 */
#include "engine/async/AsyncGate.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace engine {
namespace detail {

void GateState::Release() {
  // The count stays 0 on a handover: with A holding and B queued, A's release completes B's wait,
  // and B's own release sets it to 1.
  if (!waiters.empty()) {
    std::shared_ptr<GateWaiter> next = std::move(waiters.front());
    waiters.pop_front();
    next->registration.Dispose();
    next->entered.TrySetResult();
    return;
  }
  if (count != 0) throw std::logic_error("AsyncGate released while its permit was not taken");
  count = 1;
}

}  // namespace detail

Task<void> AsyncGate::WaitAsync(CancellationToken token) {
  if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
  if (TryEnter()) return Task<void>::Completed();
  auto waiter = std::make_shared<detail::GateWaiter>();
  state_->waiters.push_back(waiter);
  Task<void> entered = waiter->entered.Task();
  std::weak_ptr<detail::GateState> weakState = state_;
  std::weak_ptr<detail::GateWaiter> weakWaiter = waiter;
  // Weak captures: a long-lived token would otherwise keep the queue and its waiters alive after
  // the gate is gone.
  waiter->registration = token.Register([weakState, weakWaiter] {
    std::shared_ptr<detail::GateState> state = weakState.lock();
    std::shared_ptr<detail::GateWaiter> canceled = weakWaiter.lock();
    if (!state || !canceled) return;
    auto it = std::find(state->waiters.begin(), state->waiters.end(), canceled);
    if (it == state->waiters.end()) return;
    state->waiters.erase(it);
    canceled->entered.TrySetCanceled();
  });
  return entered;
}

Task<GateLease> AsyncGate::EnterAsync(CancellationToken token) {
  // The lease is built from the state, not from `this`: the frame must not need the gate object.
  std::shared_ptr<detail::GateState> state = state_;
  Task<void> wait = WaitAsync(std::move(token));
  co_await std::move(wait);
  GateLease lease;
  lease.state_ = std::move(state);
  co_return std::move(lease);
}

bool AsyncGate::TryEnter() {
  if (state_->count == 0 || !state_->waiters.empty()) return false;
  state_->count = 0;
  return true;
}

void GateLease::Release() noexcept {
  if (!state_) return;
  // Emptied first, so a nested or second call does nothing; the local keeps the state alive while
  // a waiter resumes.
  std::shared_ptr<detail::GateState> state = std::move(state_);
  try {
    state->Release();
  } catch (const std::exception& error) {
    PlatformLog::Exception(error.what());
  }
}

}  // namespace engine

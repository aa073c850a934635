#pragma once
// AsyncGate: an async semaphore with a single permit, for "one at a time" sections of a chain.
// Waiters get the permit in the order they started waiting; a release hands it straight to the next
// waiter, which resumes inside Release. Hold it through a GateLease so every path gives it back.

#include <deque>
#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"

namespace engine {

namespace detail {

struct GateWaiter {
  CompletionSource<void> entered;
  CancellationRegistration registration;
};

struct GateState {
  int count = 1;
  std::deque<std::shared_ptr<GateWaiter>> waiters;
  /// Throws std::logic_error when the permit is not out.
  void Release();
};

}  // namespace detail

class GateLease;

class AsyncGate {
 public:
  AsyncGate() : state_(std::make_shared<detail::GateState>()) {}
  AsyncGate(const AsyncGate&) = delete;
  AsyncGate& operator=(const AsyncGate&) = delete;
  /// Once the gate and every lease on it are gone, coroutines still waiting are destroyed unresumed.
  ~AsyncGate() = default;

  /// Completes once the caller holds the permit (at once when it is free and nobody waits). Cancelling
  /// the token while waiting leaves the queue and fails the task with OperationCanceledException.
  Task<void> WaitAsync(CancellationToken token = {});
  /// WaitAsync, then a lease that releases on destruction.
  Task<GateLease> EnterAsync(CancellationToken token = {});
  /// Takes the permit when it is free and nobody waits.
  bool TryEnter();
  /// Gives the permit back: to the longest waiter, or to the gate. Throws std::logic_error when the permit
  /// is not out.
  void Release() { state_->Release(); }
  /// 1 when free, 0 when held.
  int CurrentCount() const { return state_->count; }
  size_t WaitingCount() const { return state_->waiters.size(); }

 private:
  friend class GateLease;
  std::shared_ptr<detail::GateState> state_;
};

/// Holds a gate's permit and releases it when destroyed (normal return, exception or destroyed frame).
class GateLease {
 public:
  GateLease() = default;
  /// Takes over the permit the caller already holds (after `co_await gate.WaitAsync()`).
  explicit GateLease(AsyncGate& gate) : state_(gate.state_) {}
  GateLease(GateLease&& other) noexcept = default;
  GateLease& operator=(GateLease&& other) noexcept {
    if (this != &other) {
      Release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  GateLease(const GateLease&) = delete;
  GateLease& operator=(const GateLease&) = delete;
  ~GateLease() { Release(); }

  bool Holds() const { return state_ != nullptr; }
  /// Releases early; errors are logged, never thrown, since this also runs in destructors.
  void Release() noexcept;

 private:
  friend class AsyncGate;
  std::shared_ptr<detail::GateState> state_;
};

}  // namespace engine

#pragma once
// Cancellation tokens: a cheap handle to a shared cancellation state. A token stays valid after its
// source is gone (it then simply never becomes cancelled), because scene objects own their sources and
// die long before the chains that copied their tokens.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {

/// State shared by one source and every token and registration taken from it. Main thread only.
class CancellationState {
 public:
  bool IsCanceled() const { return canceled_; }
  /// Adds a callback; when already cancelled it runs at once and 0 is returned.
  uint64_t Add(std::function<void()> callback);
  void Remove(uint64_t id);
  /// Marks the state cancelled and runs the callbacks in registration order. A callback that throws is
  /// logged and the others still run.
  void Cancel();

 private:
  struct Entry {
    uint64_t id;
    std::function<void()> callback;  // empty once removed
  };

  bool canceled_ = false;
  bool running_ = false;
  uint64_t nextId_ = 1;
  size_t removed_ = 0;
  // Sorted by id, since ids only grow: a wait registers and unregisters every time it suspends, so this
  // stays allocation-free in the steady state, unlike a node-based map.
  std::vector<Entry> entries_;
};

}  // namespace detail

/// A registered cancellation callback; unregisters on Dispose or destruction. Move-only.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept
      : state_(std::move(other.state_)), id_(other.id_) {
    other.id_ = 0;
  }
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
      Dispose();
      state_ = std::move(other.state_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  /// Removes the callback if it has not run yet; safe to call twice and after the source is gone.
  void Dispose() {
    if (id_ != 0) {
      if (auto state = state_.lock()) state->Remove(id_);
      id_ = 0;
    }
    state_.reset();
  }

 private:
  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

/// A view of a cancellation source. The default token is "none": never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

  /// The token that is never cancelled.
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const { return state_ && state_->IsCanceled(); }
  /// False for None(): registering on it does nothing.
  bool CanBeCanceled() const { return state_ != nullptr; }
  /// Runs the callback on Cancel (on the main thread, inside the Cancel call), or at once when already
  /// cancelled. Keep the registration alive for as long as the callback may run.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;
  /// Throws OperationCanceledException when cancelled.
  void ThrowIfCancellationRequested() const;

  /// For awaiters that keep this token for as long as their callback is registered (so the state is
  /// alive and no registration object is needed): returns 0 when the callback ran at once or when the
  /// token is None().
  uint64_t AddCallback(std::function<void()> callback) const {
    return state_ ? state_->Add(std::move(callback)) : 0;
  }
  void RemoveCallback(uint64_t id) const {
    if (state_ && id != 0) state_->Remove(id);
  }

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
    return a.state_ == b.state_;
  }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine

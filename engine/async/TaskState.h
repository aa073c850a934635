#pragma once
// The shared state behind a Task: its outcome and the coroutines waiting for it. The state is shared
// by the Task handles, the running coroutine frame (or a CompletionSource), so dropping a Task never
// stops the work behind it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Where a task stands. Everything but Pending is final.
enum class TaskStatus : uint8_t { Pending, Succeeded, Faulted, Canceled };

namespace detail {

/// True when the error is an OperationCanceledException.
bool IsCancellation(const std::exception_ptr& error);
/// Writes the error's message to the platform log as an exception line.
void LogEscapedError(const std::exception_ptr& error);

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  /// A fault nobody awaited, read or forgot is logged here, when the last holder lets go.
  ~TaskStateBase();

  TaskStatus Status() const { return status_; }
  bool IsDone() const { return status_ != TaskStatus::Pending; }

  /// Queues a coroutine to be resumed when the task ends. The state must still be pending.
  void AddContinuation(std::coroutine_handle<> continuation) {
    if (!first_) {
      first_ = continuation;
    } else {
      more_.push_back(continuation);
    }
  }

  /// Ends the task: success without an error, else cancelled or faulted by the error's type. The waiting
  /// coroutines resume right here, in the order they started waiting. The caller keeps the state alive.
  void Resolve(std::exception_ptr error);

  /// Ends a task whose producer died without a result (its frame was destroyed while suspended, or its
  /// completion source was dropped): it reads as cancelled, and the coroutines waiting on it are
  /// destroyed, never resumed, like a chain that would have waited forever.
  void Abandon();

  void MarkObserved() { observed_ = true; }
  /// Several Task handles read this result (a completion source): awaiters copy it instead of moving it.
  void MarkShared() { shared_ = true; }
  bool IsShared() const { return shared_; }
  /// Forget(): a fault is logged as soon as it happens (or now, if it already happened).
  void LogFaultWhenDone();
  /// Throws the stored error of a cancelled or faulted task.
  void RethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  TaskStatus status_ = TaskStatus::Pending;
  std::exception_ptr error_;
  // Nearly every task has exactly one awaiter; completion sources may have many.
  std::coroutine_handle<> first_;
  std::vector<std::coroutine_handle<>> more_;
  bool observed_ = false;
  bool logWhenFaulted_ = false;
  bool shared_ = false;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  template <class U>
  void StoreValue(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  T& Value() { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {};

}  // namespace detail
}  // namespace engine

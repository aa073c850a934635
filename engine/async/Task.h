#pragma once
// Task<T>: the game's coroutine type. Tasks start eagerly: calling a Task function runs its body until
// the first suspension, and the call returns after that. When a task ends, the coroutine awaiting it
// resumes right there, synchronously. Main thread only.

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/FramePool.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskState.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
  // A frame destroyed while suspended (its scheduler went away, or what it awaited was abandoned).
  ~TaskPromiseBase() {
    if (!state_->IsDone()) {
      std::shared_ptr<TaskState<T>> state = state_;
      state->Abandon();
    }
  }

  static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() noexcept { return {}; }

  // Does not suspend, so the frame frees itself right after. The locals are already destroyed when the
  // awaiter resumes: a scope guard (a gate lease, say) has done its work before the task counts as done.
  struct FinalAwaiter {
    TaskPromiseBase* promise;
    bool await_ready() noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    // The promise, and so the state, outlives this call: the frame is freed only after it returns.
    void await_resume() noexcept { promise->state_->Resolve(std::move(promise->error_)); }
  };
  FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> state_;
  std::exception_ptr error_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  template <class U = T>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { this->state_->StoreValue(std::forward<U>(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  void return_void() noexcept {}
};

}  // namespace detail

/// A running or finished piece of work with a result of type T. Move-only. Dropping a Task never stops
/// it; a fault nobody observed is written to the platform log once the last holder lets go.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using State = detail::TaskState<T>;

  /// An empty task; awaiting it is a logic error.
  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  /// A task that already succeeded.
  template <class U = T>
  requires(!std::is_void_v<U>) static Task FromResult(U value) {
    auto state = std::make_shared<State>();
    state->StoreValue(std::move(value));
    state->Resolve(nullptr);
    return Task(std::move(state));
  }
  static Task Completed() requires std::is_void_v<T> {
    auto state = std::make_shared<State>();
    state->Resolve(nullptr);
    return Task(std::move(state));
  }
  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<State>();
    state->Resolve(std::move(error));
    return Task(std::move(state));
  }
  static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Pending; }
  bool IsCompleted() const { return state_ && state_->IsDone(); }
  bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  /// The result of a finished task (nothing for Task<void>); rethrows its error when it failed.
  /// Throws std::logic_error while it is still running.
  decltype(auto) GetResult() const {
    if (!IsCompleted()) throw std::logic_error("Task::GetResult on a task that has not finished");
    state_->MarkObserved();
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(state_->Value());
  }

  /// Lets the task run on unobserved; an error that escapes it is written to the platform log
  /// (cancellation is not an error). The Task is empty afterwards.
  void Forget() {
    if (!state_) return;
    std::shared_ptr<State> state = std::move(state_);
    state->LogFaultWhenDone();
  }

  class Awaiter {
   public:
    Awaiter(std::shared_ptr<State> state, bool consume) : state_(std::move(state)), consume_(consume) {}
    bool await_ready() const {
      if (!state_) throw std::logic_error("awaiting an empty Task");
      return state_->IsDone();
    }
    void await_suspend(std::coroutine_handle<> awaiter) { state_->AddContinuation(awaiter); }
    T await_resume() {
      state_->MarkObserved();
      state_->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) {
        // Awaiting a Task rvalue consumes its only handle, so the value can move; an lvalue may be
        // awaited again and a completion source's value is read by every awaiter, so those copy.
        if constexpr (std::is_copy_constructible_v<T>) {
          if (!consume_ || state_->IsShared()) return state_->Value();
        }
        return std::move(state_->Value());
      }
    }

   private:
    std::shared_ptr<State> state_;
    bool consume_;
  };

  Awaiter operator co_await() const& { return Awaiter(state_, false); }
  Awaiter operator co_await() && { return Awaiter(std::move(state_), true); }

 private:
  std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state_);
}

/// Something `co_await` accepts: an awaiter, or a type with operator co_await (a Task).
template <class A>
concept Awaitable = requires(A a) {
  a.await_ready();
}
|| requires(A a) {
  std::move(a).operator co_await();
};

/// Awaits the awaitable and returns whether it was cancelled instead of throwing
/// OperationCanceledException; other errors still pass through. Any result value is dropped.
template <Awaitable A>
Task<bool> SuppressCancellationThrow(A awaitable) {
  bool canceled = false;
  try {
    co_await std::move(awaitable);
  } catch (const OperationCanceledException&) {
    canceled = true;
  }
  co_return canceled;
}

/// Wraps any awaitable in a Task<void> (for WhenAll / WhenAny over waits).
template <Awaitable A>
Task<void> AsTask(A awaitable) {
  co_await std::move(awaitable);
}

}  // namespace engine

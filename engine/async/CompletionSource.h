#pragma once
// CompletionSource<T>: a task completed by hand. Any number of coroutines may await its Task() at once;
// each gets the value (a copy) or the error. Copies of a source share it. When the last copy is dropped
// without a result, the waiting coroutines are destroyed without resuming, as they would wait forever.

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"

namespace engine {

template <class T = void>
class CompletionSource {
 public:
  CompletionSource() : producer_(std::make_shared<Producer>()) {}

  /// Completes with a value; false when already completed.
  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (IsCompleted()) return false;
    std::shared_ptr<detail::TaskState<T>> state = producer_->state;
    state->StoreValue(std::move(value));
    state->Resolve(nullptr);
    return true;
  }
  /// Completes a CompletionSource<void>; false when already completed.
  bool TrySetResult() requires std::is_void_v<T> { return TryResolve(nullptr); }
  /// Faults it (an OperationCanceledException cancels it instead); false when already completed.
  bool TrySetException(std::exception_ptr error) { return error ? TryResolve(std::move(error)) : false; }
  /// Cancels it: awaiters get OperationCanceledException; false when already completed.
  bool TrySetCanceled() { return TryResolve(std::make_exception_ptr(OperationCanceledException())); }

  bool IsCompleted() const { return producer_->state->IsDone(); }
  TaskStatus Status() const { return producer_->state->Status(); }

  /// A task of this source; call once per awaiter.
  engine::Task<T> Task() const { return engine::Task<T>(producer_->state); }

 private:
  struct Producer {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    Producer() { state->MarkShared(); }
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() {
      std::shared_ptr<detail::TaskState<T>> keep = state;
      keep->Abandon();
    }
  };

  bool TryResolve(std::exception_ptr error) {
    if (IsCompleted()) return false;
    std::shared_ptr<detail::TaskState<T>> state = producer_->state;
    state->Resolve(std::move(error));
    return true;
  }

  std::shared_ptr<Producer> producer_;
};

}  // namespace engine

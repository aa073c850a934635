/*
 * Moves a task's shared state from pending to one final outcome and settles the coroutines waiting
 * on it. Resolve resumes them, Abandon destroys them, and whichever runs first wins because both
 * return when the state is done. observed_ links Resolve, LogFaultWhenDone and the destructor, so
 * that a fault one of them has logged is not logged again.
 */
#include "engine/async/TaskState.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"

namespace engine {
namespace detail {

// Rethrowing is how the stored error's type is matched; the pointer must not be null.
bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

void LogEscapedError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& escaped) {
    PlatformLog::Exception(escaped.what());
  } catch (...) {
    PlatformLog::Exception("unknown exception escaped a task");
  }
}

TaskStateBase::~TaskStateBase() {
  if (status_ == TaskStatus::Faulted && !observed_) LogEscapedError(error_);
}

void TaskStateBase::Resolve(std::exception_ptr error) {
  if (IsDone()) return;
  if (!error) {
    status_ = TaskStatus::Succeeded;
  } else {
    status_ = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    error_ = std::move(error);
    if (status_ == TaskStatus::Faulted && logWhenFaulted_) {
      observed_ = true;
      LogEscapedError(error_);
    }
  }
  // The outcome is set and the handles are detached before anything resumes, since a resumed
  // coroutine may read this state at once.
  std::coroutine_handle<> first = std::exchange(first_, nullptr);
  if (more_.empty()) {
    if (first) first.resume();
    return;
  }
  std::vector<std::coroutine_handle<>> more = std::move(more_);
  more_.clear();
  if (first) first.resume();
  for (std::coroutine_handle<> continuation : more) continuation.resume();
}

void TaskStateBase::Abandon() {
  if (IsDone()) return;
  status_ = TaskStatus::Canceled;
  error_ = std::make_exception_ptr(OperationCanceledException("The task was abandoned."));
  std::coroutine_handle<> first = std::exchange(first_, nullptr);
  std::vector<std::coroutine_handle<>> more = std::move(more_);
  more_.clear();
  // Destroying a waiting Task's frame abandons that task's own state in turn, so the teardown
  // travels up the chain.
  if (first) first.destroy();
  for (std::coroutine_handle<> continuation : more) continuation.destroy();
}

void TaskStateBase::LogFaultWhenDone() {
  if (status_ == TaskStatus::Faulted) {
    if (!observed_) LogEscapedError(error_);
    observed_ = true;
    return;
  }
  logWhenFaulted_ = true;
}

}  // namespace detail
}  // namespace engine

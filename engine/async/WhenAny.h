#pragma once
// WhenAny: the index of the first task to end. When that one failed or was cancelled, its error is
// thrown instead. The others keep running; an error one of them ends with later is logged, as nobody
// will read it.

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"

namespace engine {
namespace detail {

template <class T>
Task<void> WatchForWhenAny(Task<T> task, CompletionSource<size_t> first, size_t index) {
  std::exception_ptr error;
  try {
    co_await std::move(task);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    first.TrySetResult(index);
  } else if (!first.TrySetException(error) && !IsCancellation(error)) {
    LogEscapedError(error);
  }
}

}  // namespace detail

/// Fails with std::invalid_argument for an empty list.
template <class T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty())
    return Task<size_t>::FromException(std::make_exception_ptr(std::invalid_argument("WhenAny of no tasks")));
  CompletionSource<size_t> first;
  Task<size_t> result = first.Task();
  for (size_t i = 0; i < tasks.size(); ++i) {
    // The watchers are the only holders of the source: once every task has ended they are gone.
    detail::WatchForWhenAny(std::move(tasks[i]), first, i).Forget();
  }
  return result;
}

/// Any awaitables (tasks, waits): `co_await WhenAny(WaitUntil(done), Delay(5, DelayType::Unscaled))`.
template <Awaitable... As>
requires(sizeof...(As) > 0) Task<size_t> WhenAny(As... awaitables) {
  std::vector<Task<void>> tasks;
  tasks.reserve(sizeof...(As));
  (tasks.push_back(AsTask(std::move(awaitables))), ...);
  return WhenAny(std::move(tasks));
}

}  // namespace engine

#pragma once
// WhenAll: one task that ends when every given task has ended. All of them run already (tasks start
// eagerly), so awaiting them one after the other waits exactly as long as the slowest. When some
// failed, the error of the first failed one (in argument order) is thrown, after all have ended.

#include <concepts>
#include <exception>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

/// The results in the order of the tasks.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr firstError;
  for (Task<T>& task : tasks) {
    try {
      T value = co_await std::move(task);
      results.push_back(std::move(value));
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  co_return results;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr firstError;
  for (Task<void>& task : tasks) {
    try {
      co_await std::move(task);
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

/// Any awaitables at all (tasks, waits, tween completions); their values are dropped.
template <Awaitable... As>
requires(sizeof...(As) > 0) Task<void> WhenAll(As... awaitables) {
  std::vector<Task<void>> tasks;
  tasks.reserve(sizeof...(As));
  (tasks.push_back(AsTask(std::move(awaitables))), ...);
  return WhenAll(std::move(tasks));
}

}  // namespace engine

#pragma once
// Lets any C++20 coroutine wait for a tween: `bool completed = co_await handle.AwaitCompletion();`.
// The coroutine resumes when the tween ends, completed or killed (right after its OnKill), so an await
// never hangs on a tween that was killed or whose target went away. The result says which it was.

#include <coroutine>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class TweenAwaiter {
 public:
  TweenAwaiter(std::weak_ptr<Tween> tween, std::shared_ptr<const TweenOutcome> outcome)
      : tween_(std::move(tween)), outcome_(std::move(outcome)) {}

  bool await_ready() const noexcept { return !outcome_ || outcome_->ended; }
  /// Registers the coroutine with the tween; does not suspend if the tween is already gone.
  bool await_suspend(std::coroutine_handle<> waiter) {
    auto tween = tween_.lock();
    if (!tween || !tween->IsActive()) return false;
    tween->AddWaiter(waiter);
    return true;
  }
  /// True when the tween played to the end (or was killed with complete), false when killed.
  bool await_resume() const noexcept { return outcome_ && outcome_->completed; }

 private:
  std::weak_ptr<Tween> tween_;
  std::shared_ptr<const TweenOutcome> outcome_;
};

}  // namespace engine

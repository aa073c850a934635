/*
 * Checks that a coroutine can co_await a tween or a sequence and learns from a bool whether it
 * completed. Each test calls a detached coroutine that runs up to its co_await inside the call and
 * later writes the outcome through a pointer to an optional local. An empty optional therefore
 * means the coroutine is still suspended, until a step, a kill or the end of the manager resumes
 * it.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

#include "TweenFixture.h"

namespace engine {
namespace {

// The smallest coroutine type that can await: starts at once, never suspends at the end.
struct Detached {
  struct promise_type {
    Detached get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
};

// The handle comes by value, so the coroutine frame keeps its own copy while suspended. The
// pointer is copied too, so what it points to must outlive the coroutine.
Detached AwaitTween(TweenHandle tween, std::optional<bool>* result) {
  const bool completed = co_await tween.AwaitCompletion();
  *result = completed;
}

Detached AwaitTweenFree(TweenHandle tween, std::optional<bool>* result) {
  const bool completed = co_await AwaitCompletion(tween);
  *result = completed;
}

using TweenAwaitTest = TweenFixture;

TEST_F(TweenAwaitTest, ResumesWithTrueWhenTheTweenCompletesAfterOnKill) {
  std::optional<bool> result;
  TweenHandle tween = FloatTo(10, 0.5f);
  bool killSeenBeforeResume = false;
  // An empty result at this moment proves that OnKill runs before the awaiter resumes.
  tween.OnKill([&] { killSeenBeforeResume = !result.has_value(); });
  AwaitTween(tween, &result);
  Step(0.25f);
  EXPECT_FALSE(result.has_value());
  Step(0.25f);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_TRUE(killSeenBeforeResume);
}

TEST_F(TweenAwaitTest, AKilledTweenResumesTheAwaiterWithFalse) {
  std::optional<bool> first;
  std::optional<bool> second;
  // With endless loops nothing but the kill can end this tween, and both awaiters wait on the same
  // one.
  TweenHandle tween = FloatTo(10, 1).SetLoops(-1);
  AwaitTween(tween, &first);
  AwaitTweenFree(tween, &second);
  Step(0.25f);
  tween.Kill();
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(*first);
  EXPECT_FALSE(*second);
}

TEST_F(TweenAwaitTest, AnExpiredLinkResumesTheAwaiter) {
  auto owner = std::make_shared<int>(0);
  std::optional<bool> result;
  TweenHandle tween = FloatTo(10, 1).SetLink(owner);
  AwaitTween(tween, &result);
  owner.reset();
  Step(0.25f);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
}

TEST_F(TweenAwaitTest, AwaitingATweenThatAlreadyEndedDoesNotSuspend) {
  TweenHandle done = FloatTo(10, 0.25f);
  TweenHandle killed = FloatTo(10, 1);
  Step(0.25f);
  killed.Kill();
  Step(0.25f);  // both are dropped from the manager by now
  std::optional<bool> doneResult;
  std::optional<bool> killedResult;
  AwaitTween(done, &doneResult);
  AwaitTween(killed, &killedResult);
  ASSERT_TRUE(doneResult.has_value());
  ASSERT_TRUE(killedResult.has_value());
  EXPECT_TRUE(*doneResult);
  EXPECT_FALSE(*killedResult);
}

TEST_F(TweenAwaitTest, DestroyingTheManagerResumesAwaiters) {
  std::optional<bool> result;
  {
    // The scope is destroyed before the manager, so the awaiter is resumed when no longer inside
    // the scope.
    TweenManager local;
    TweenManager::Scope scope(local);
    AwaitTween(FloatTo(10, 1), &result);
    EXPECT_FALSE(result.has_value());
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
}

TEST_F(TweenAwaitTest, AwaitingASequenceResumesWhenItsLastTweenEnds) {
  std::optional<bool> result;
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(10, 0.5f)).Append(FloatTo(0, 0.5f));
  AwaitTween(sequence, &result);
  // Three steps make 0.75 s of the 1 s sequence, half-way through the second tween.
  Step(0.25f, 3);
  EXPECT_FALSE(result.has_value());
  Step(0.25f);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_FLOAT_EQ(value_, 0);
}

}  // namespace
}  // namespace engine

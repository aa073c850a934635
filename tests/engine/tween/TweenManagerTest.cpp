/*
 * Checks how the manager copes when callbacks kill, complete or create tweens in the middle of its
 * step, and how tweens depend on the current manager. Each case hooks a callback, steps once or
 * twice, and then reads counters, values and recorded events to see which setters and callbacks
 * still ran. The last cases cover a manager that is destroyed or absent.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenFixture.h"

namespace engine {
namespace {

using TweenManagerTest = TweenFixture;

TEST_F(TweenManagerTest, ACallbackKillingALaterTweenStopsItBeforeItsSetterRuns) {
  float other = 0;
  int otherSets = 0;
  // Declared empty so the first tween's callback can capture it; the real tween is assigned
  // afterwards and so comes later in the step.
  TweenHandle victim;
  FloatTo(10, 1).OnUpdate([&] { victim.Kill(); });
  victim = Tweens::To([&] { return other; }, [&](float v) { other = v; ++otherSets; }, 10.0f, 1);
  bool victimKilled = false;
  victim.OnKill([&] { victimKilled = true; });
  Step(0.25f);
  EXPECT_EQ(otherSets, 0);
  EXPECT_TRUE(victimKilled);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FLOAT_EQ(value_, 2.5f);
}

TEST_F(TweenManagerTest, ATweenKillingItselfInOnUpdateGetsNoFurtherCallbacks) {
  TweenHandle tween = FloatTo(10, 0.25f);
  Record(tween, "t");
  // This replaces the update hook set by Record, so the expected list holds a single update. The
  // 0.25 s step would also have finished the tween, but the kill comes first and no step or
  // complete event follows.
  tween.OnUpdate([&] {
    events_.push_back("t:update");
    tween.Kill();
  });
  Step(0.25f);
  EXPECT_EQ(events_, (std::vector<std::string>{"t:start", "t:update", "t:kill"}));
  EXPECT_FALSE(tween.IsCompleted());
}

TEST_F(TweenManagerTest, CompletingFromInsideOnUpdateCompletesOnce) {
  TweenHandle tween = FloatTo(10, 1);
  int completions = 0;
  int kills = 0;
  tween.OnUpdate([&] { tween.Complete(); }).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenManagerTest, ATweenCreatedInACallbackFirstMovesOnTheNextStep) {
  float second = 0;
  TweenHandle follower;
  FloatTo(10, 0.25f).OnComplete([&] {
    follower = Tweens::To([&] { return second; }, [&](float v) { second = v; }, 10.0f, 1).SetEase(Ease::Linear);
  });
  Step(0.25f);
  ASSERT_TRUE(follower.IsActive());
  EXPECT_FLOAT_EQ(second, 0);
  // The follower now gets its first 0.25 s of 1 s, which is 2.5 of 10.
  Step(0.25f);
  EXPECT_FLOAT_EQ(second, 2.5f);
}

TEST_F(TweenManagerTest, KillAllFromACallbackStopsTheRestOfTheStep) {
  float other = 0;
  int otherKills = 0;
  FloatTo(10, 1).OnUpdate([] { Tweens::KillAll(); });
  TweenHandle second = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1);
  second.OnKill([&] { ++otherKills; });
  Step(0.25f);
  EXPECT_FLOAT_EQ(other, 0);
  EXPECT_EQ(otherKills, 1);
  EXPECT_EQ(manager_.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, KillByIdKillsOnlyThatTarget) {
  float a = 0;
  float b = 0;
  TweenHandle first = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetId(7);
  TweenHandle second = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetId(7);
  TweenHandle other = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1).SetId(8);
  EXPECT_TRUE(manager_.IsTweening(7));
  // Killing with completion moves the shared target to its end value of 1 and returns how many
  // tweens were hit.
  EXPECT_EQ(Tweens::KillById(7, true), 2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_TRUE(other.IsActive());
  EXPECT_FALSE(manager_.IsTweening(7));
  EXPECT_EQ(manager_.KillById(7), 0);
}

TEST_F(TweenManagerTest, DestroyingTheManagerKillsWhatIsRunning) {
  int kills = 0;
  TweenHandle tween;
  {
    TweenManager local;
    TweenManager::Scope scope(local);
    // The handle outlives its manager, so it must still answer IsActive after the block.
    tween = FloatTo(10, 1).OnKill([&] { ++kills; });
    EXPECT_EQ(TweenManager::Current(), &local);
  }
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(TweenManager::Current(), &manager_) << "the scope puts the outer manager back";
}

// A plain TEST, because the fixture would make its own manager current. Creating a tween then
// throws, while KillAll just reports 0.
TEST(TweenManagerScope, CreatingATweenWithoutACurrentManagerThrows) {
  ASSERT_EQ(TweenManager::Current(), nullptr);
  float v = 0;
  EXPECT_THROW(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1), std::logic_error);
  EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
}  // namespace engine

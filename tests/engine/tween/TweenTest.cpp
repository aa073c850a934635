/*
 * Checks the values, timing, callbacks and handle state of single tweens. Each test builds a tween
 * on the fixture's float or vector, advances the manager by chosen time steps, and compares the
 * target with a value worked out by hand, mostly under linear ease so the sums stay simple. Start
 * values and speed-based durations are read when the tween starts, not when it is created, so the
 * order of assignments and steps matters. Tables of cases reuse one target, and each case runs its
 * tween to its end before the next begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TweenFixture.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
namespace {

using TweenTest = TweenFixture;

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TweenTest, ReachesTheEndValueAndCompletesOnTheStepThatReachesTheDuration) {
  TweenHandle tween = FloatTo(10, 1);
  int completions = 0;
  tween.OnComplete([&] { ++completions; });
  // Steps of 0.25 are exact in binary, so four of them add up to exactly 1 and the tween ends on
  // the fourth, not one step later through rounding.
  for (float expected : {2.5f, 5.0f, 7.5f}) {
    Step(0.25f);
    EXPECT_FLOAT_EQ(value_, expected);
    EXPECT_TRUE(tween.IsActive());
  }
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(tween.IsCompleted());
  EXPECT_EQ(completions, 1);
  Step(0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(manager_.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tweens::To([this] { return value_; }, [this](float v) { value_ = v; }, 10.0f, 1);
  // Half-way, the ease gives 1 - (1 - 0.5)^2 = 0.75, hence 7.5 of 10.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 7.5f);
}

TEST_F(TweenTest, CallbacksRunInLifeOrder) {
  TweenHandle tween = FloatTo(10, 0.5f).SetLoops(2);
  Record(tween, "t");
  // Each of the four steps gives one update. The second step ends loop 1 and reports it before its
  // update, while the fourth makes its update first and then reports step, complete and kill.
  Step(0.25f, 4);
  const std::vector<std::string> expected = {"t:start",  "t:update", "t:step",     "t:update", "t:update",
                                             "t:update", "t:step",   "t:complete", "t:kill"};
  EXPECT_EQ(events_, expected);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  struct Case {
    const char* name;
    int stepsBefore;
    bool complete;
    float expectedValue;
    std::vector<std::string> expectedEvents;
  };
  // Two steps of 0.25 s bring the value to 5. Completing from there adds one more update at the
  // end value, then step and complete. Completing before the start still runs start first, whereas
  // a plain kill at that point reports nothing but the kill.
  const Case cases[] = {
      {"kill mid-way", 2, false, 5, {"t:start", "t:update", "t:update", "t:kill"}},
      {"complete mid-way", 2, true, 10, {"t:start", "t:update", "t:update", "t:update", "t:step", "t:complete", "t:kill"}},
      {"kill before start", 0, false, 0, {"t:kill"}},
      {"complete before start", 0, true, 10, {"t:start", "t:update", "t:step", "t:complete", "t:kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value_ = 0;
    events_.clear();
    TweenHandle tween = FloatTo(10, 1);
    Record(tween, "t");
    Step(0.25f, c.stepsBefore);
    tween.Kill(c.complete);
    EXPECT_FLOAT_EQ(value_, c.expectedValue);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tween.IsCompleted(), c.complete);
    // The counter runs on across the cases, so the baseline is taken afresh after each kill.
    const int calls = setterCalls_;
    Step(0.25f, 2);
    EXPECT_EQ(setterCalls_, calls) << "a dead tween must not touch its target";
    EXPECT_EQ(events_, c.expectedEvents);
  }
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float expected[3];  // at 0.25 s into loops 1, 2 and 3
    float final;
  };
  // A yoyo's second loop runs from 10 back to 0, so a quarter in it reads 7.5, and an even count
  // of loops ends at 0. Incremental loops start where the last one ended: 10 + 2.5 = 12.5, then
  // 22.5, then 30 at the end. The third value of the two-loop row is not read.
  const Case cases[] = {
      {LoopType::Restart, 3, {2.5f, 2.5f, 2.5f}, 10},
      {LoopType::Yoyo, 3, {2.5f, 7.5f, 2.5f}, 10},
      {LoopType::Yoyo, 2, {2.5f, 7.5f, 0}, 0},
      {LoopType::Incremental, 3, {2.5f, 12.5f, 22.5f}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
    value_ = 0;
    TweenHandle tween = FloatTo(10, 1).SetLoops(c.loops, c.type);
    for (int loop = 0; loop < c.loops; ++loop) {
      Step(0.25f);
      EXPECT_FLOAT_EQ(value_, c.expected[loop]) << "loop " << loop;
      // The other three quarters finish the loop, so the next pass starts exactly on a loop
      // boundary.
      Step(0.25f, 3);
    }
    EXPECT_FLOAT_EQ(value_, c.final);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tween.CompletedLoops(), 0) << "gone handles read 0";
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteAndCountTheirLoops) {
  int steps = 0;
  TweenHandle tween = FloatTo(10, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  // Forty steps are 10 s, or ten loops. After an even number of yoyo loops the value is back at 0
  // and the next loop climbs again.
  Step(0.25f, 40);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(tween.CompletedLoops(), 10);
  EXPECT_EQ(steps, 10);
  EXPECT_FLOAT_EQ(value_, 0);
  EXPECT_TRUE(std::isinf(tween.Duration()));
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 2.5f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenStopsAtTheEndOfTheCurrentLoop) {
  bool completed = false;
  TweenHandle tween = FloatTo(10, 1).SetLoops(-1).OnComplete([&] { completed = true; });
  // Five steps stop a quarter of the way into loop 2. There is no last loop to jump to, so
  // completing uses the end of this one.
  Step(0.25f, 5);
  EXPECT_FLOAT_EQ(value_, 2.5f);
  tween.Complete();
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RotationModes) {
  struct Case {
    const char* name;
    float startZ;
    float endZ;
    RotateMode mode;
    float halfway;
    float final;
  };
  // The short way turns 350 to 10 from -340 into +20, so the value passes 360 and ends at 370
  // without wrapping. Beyond360 keeps the -340: half of it from 350 gives 180, and the end is 10.
  const Case cases[] = {
      {"full turn backwards", 0, -360, RotateMode::Beyond360, -180, -360},
      {"full turn is no turn the short way", 0, -360, RotateMode::Shortest, 0, 0},
      {"short way across 360", 350, 10, RotateMode::Shortest, 360, 370},
      {"long way across 360", 350, 10, RotateMode::Beyond360, 180, 10},
      {"two turns", 0, 720, RotateMode::Beyond360, 360, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vec_ = {0, 0, c.startZ};
    Tweens::Rotate([this] { return vec_; }, [this](Vec3 v) { vec_ = v; }, {0, 0, c.endZ}, 1, c.mode)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(vec_.z, c.halfway, 1e-3f);
    Step(0.5f);
    EXPECT_NEAR(vec_.z, c.final, 1e-3f);
  }
}

TEST_F(TweenTest, RelativeFullTurnRestartingForeverSpinsFromTheSameStart) {
  vec_ = {0, 0, 30};
  Tweens::Rotate([this] { return vec_; }, [this](Vec3 v) { vec_ = v; }, {0, 0, -360}, 1, RotateMode::Beyond360)
      .SetRelative()
      .SetLoops(-1, LoopType::Restart)
      .SetEase(Ease::Linear);
  // A quarter of -360 is -90, so 30 becomes -60. Four more steps are one whole loop, and the same
  // reading shows that a restart goes back to 30 instead of adding up turns.
  Step(0.25f);
  EXPECT_NEAR(vec_.z, -60, 1e-3f);
  Step(0.25f, 4);
  EXPECT_NEAR(vec_.z, -60, 1e-3f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedMeasuredAtTheStart) {
  value_ = 2;
  // With a speed-based tween the 5 is read as units per second: the distance from 2 to 12 is 10,
  // so it lasts 2 s. The first step covers 5 * 0.25 = 1.25.
  TweenHandle tween = FloatTo(12, 5).SetSpeedBased();
  Step(0.25f);
  EXPECT_FLOAT_EQ(tween.Duration(), 2);
  EXPECT_FLOAT_EQ(value_, 3.25f);
  Step(0.25f, 6);
  EXPECT_TRUE(tween.IsActive());
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 12);
  EXPECT_FALSE(tween.IsActive());

  TweenHandle move = VecTo({3, 4, 0}, 10).SetSpeedBased();
  // A step of no time is enough to start the tween and fix its duration. The distance is the
  // vector's length, 5, and 5 / 10 is 0.5 s.
  Step(0);
  EXPECT_FLOAT_EQ(move.Duration(), 0.5f);
}

TEST_F(TweenTest, ExpiredLinkKillsWithoutCallingTheSetterOrOnComplete) {
  auto owner = std::make_shared<int>(1);
  TweenHandle tween = FloatTo(10, 1).SetLink(owner);
  Record(tween, "t");
  TweenHandle paused = FloatTo(10, 1).SetLink(owner);
  paused.Pause();
  Step(0.25f);
  const int calls = setterCalls_;
  // The owner goes away between two steps, so the next step must notice this before it calls a
  // setter whose target may be gone.
  owner.reset();
  Step(0.25f);
  EXPECT_EQ(setterCalls_, calls);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsCompleted());
  EXPECT_FALSE(paused.IsActive()) << "a paused tween dies with its target too";
  EXPECT_EQ(events_, (std::vector<std::string>{"t:start", "t:update", "t:kill"}));
}

TEST_F(TweenTest, CompletingWithAnExpiredLinkDoesNotTouchTheTarget) {
  auto owner = std::make_shared<int>(1);
  TweenHandle tween = FloatTo(10, 1).SetLink(owner);
  Step(0.25f);
  const int calls = setterCalls_;
  owner.reset();
  // No step runs between the reset and this call, so Complete has to check the link itself. The
  // tween then ends as killed, not as completed.
  tween.Complete();
  EXPECT_EQ(setterCalls_, calls);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsCompleted());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  bool started = false;
  FloatTo(10, 1).SetDelay(0.5f).OnStart([&] { started = true; });
  Step(0.25f);
  // Changed during the delay, so a start value read at creation would be the wrong one. The next
  // step uses up the delay with no time left over and leaves 4; half of the way from 4 to 10 then
  // gives 7.
  value_ = 4;
  Step(0.25f);
  EXPECT_TRUE(started) << "the step that ends the delay starts the tween";
  EXPECT_FLOAT_EQ(value_, 4);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 7);
}

TEST_F(TweenTest, UnscaledTweensFollowUnscaledTime) {
  float scaled = 0;
  float unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 10.0f, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1).SetEase(Ease::Linear).SetUpdate(true);
  // Game time stands still while unscaled time moves on, so the tween with SetUpdate(true) is the
  // one that advances.
  manager_.Step(0, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 5);
}

TEST_F(TweenTest, FromRelativeAndFromToChooseTheStartAndEnd) {
  value_ = 3;
  // From makes 10 the start and the current value, 3, the end.
  FloatTo(10, 1).From();
  EXPECT_FLOAT_EQ(value_, 10) << "From jumps to the end value at once";
  Step(1);
  EXPECT_FLOAT_EQ(value_, 3);

  // The relative form starts at 3 + 2 = 5 and returns to 3, while SetRelative further down goes
  // from 3 up to 5.
  FloatTo(2, 1).From(true);
  EXPECT_FLOAT_EQ(value_, 5);
  Step(1);
  EXPECT_FLOAT_EQ(value_, 3);

  FloatTo(2, 1).SetRelative();
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 4);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 5);

  Color color;
  Tweens::FromTo([&](Color c) { color = c; }, Color::Black(), Color::White().WithAlpha(0), 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(color.r, 0.5f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
}

TEST_F(TweenTest, Vec2TweenMovesBothAxes) {
  Vec2 position{1, 1};
  Tweens::To([&] { return position; }, [&](Vec2 p) { position = p; }, Vec2{3, -1}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(position.x, 2);
  EXPECT_FLOAT_EQ(position.y, 0);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  TweenHandle tween = FloatTo(10, 1);
  Step(0.25f);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_TRUE(tween.IsActive());
  // A full second passes while paused. None of it is caught up on resuming, since the next step
  // goes from 2.5 to just 5.
  Step(0.25f, 4);
  EXPECT_FLOAT_EQ(value_, 2.5f);
  tween.Play();
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 5);
}

TEST_F(TweenTest, ElapsedAndDuration) {
  TweenHandle tween = FloatTo(10, 0.5f).SetLoops(2);
  // Three steps give 0.75 s in all, of which 0.25 s lie in loop 2; passing false leaves the loops
  // out. The fourth step ends the tween, and the handle then reads 0 for both.
  Step(0.25f, 3);
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0.75f);
  EXPECT_FLOAT_EQ(tween.Elapsed(false), 0.25f);
  EXPECT_FLOAT_EQ(tween.Duration(), 1);
  EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0);
  EXPECT_FLOAT_EQ(tween.Duration(), 0);
}

TEST_F(TweenTest, EmptyAndDeadHandlesAreSafe) {
  TweenHandle empty;
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(empty.IsPlaying());
  empty.Kill(true);
  // Setters on an empty handle do nothing but can still be chained, and the callback would fail
  // the test if it ran.
  empty.SetEase(Ease::InQuad).SetLoops(3).OnComplete([] { FAIL(); });

  TweenHandle tween = FloatTo(10, 0.25f);
  Step(0.25f);
  ASSERT_FALSE(tween.IsActive());
  tween.Play();
  tween.Kill(true);
  // A handle whose tween has ended still remembers that it completed.
  EXPECT_TRUE(tween.IsCompleted());
}

TEST_F(TweenTest, ZeroDurationTweenSetsTheEndOnItsFirstStep) {
  TweenHandle tween = FloatTo(10, 0);
  Record(tween, "t");
  Step(0);
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_EQ(events_, (std::vector<std::string>{"t:start", "t:update", "t:step", "t:complete", "t:kill"}));
}

TEST_F(TweenTest, JumpHopsOnYWhileTravelling) {
  // Two hops of height 2 in 1 s, so each takes 0.5 s and covers 2 units of x. At 0.25 s the first
  // is at its peak. At 0.625 s the second is a quarter done, at height 4 * 2 * 0.25 * 0.75 = 1.5.
  Tweens::Jump([this] { return vec_; }, [this](Vec3 v) { vec_ = v; }, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
  Step(0.25f);
  ExpectVec(vec_, {1, 2, 0});
  Step(0.25f);
  ExpectVec(vec_, {2, 0, 0});
  Step(0.125f);
  ExpectVec(vec_, {2.5f, 1.5f, 0});
  Step(0.375f);
  ExpectVec(vec_, {4, 0, 0});
}

TEST_F(TweenTest, CustomEaseGetsTimeDurationAndParameters) {
  float seenOvershoot = 0;
  float seenPeriod = 0;
  // The custom function replaces OutBack, but the overshoot and period given with the first call
  // stay and are passed on. At half time it returns 0.125, which gives 1.25 of 10.
  FloatTo(10, 2).SetEase(Ease::OutBack, 3, 0.7f).SetEase([&](float time, float duration, float overshoot, float period) {
    seenOvershoot = overshoot;
    seenPeriod = period;
    const float t = time / duration;
    return t * t * t;
  });
  Step(1);
  EXPECT_FLOAT_EQ(value_, 1.25f);
  EXPECT_FLOAT_EQ(seenOvershoot, 3);
  EXPECT_FLOAT_EQ(seenPeriod, 0.7f);
}

TEST_F(TweenTest, CurveEaseStretchesTheCurveOverTheDuration) {
  // Keys over two seconds of curve time, played over a one-second tween.
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 2, 1);
  FloatTo(10, 1).SetEase(curve);
  // A quarter of the way along, the smooth curve gives 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, hence
  // 1.5625.
  Step(0.25f);
  EXPECT_NEAR(value_, 1.5625f, 1e-4f);
  Step(0.25f);
  EXPECT_NEAR(value_, 5, 1e-4f);
  Step(0.5f);
  EXPECT_NEAR(value_, 10, 1e-4f);
}

}  // namespace
}  // namespace engine

/*
 * Checks evaluation and editing of keyframe curves. A key lists time, value, arriving tangent and
 * leaving tangent, in that order. Between two keys the value follows a cubic shaped by those
 * tangents, and times outside the keys go through the wrap modes. Editing and loading keep the
 * keys sorted with one key per time, and a refused edit returns -1 or false and leaves the keys as
 * they were.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(AnimationCurve, PassesThroughEveryKey) {
  const AnimationCurve curve{{0, 1, 0, 3}, {0.5f, -2, 7, -1}, {2, 4, 0.5f, 0}};
  for (const Keyframe& key : curve.Keys()) {
    EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value) << "at " << key.time;
  }
}

TEST(AnimationCurve, HermiteBetweenKeysFollowsTheTangents) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
  };
  // With flat tangents a rise of 1 at fraction u is 3u^2 - 2u^3, so u = 0.25 gives 0.1875 -
  // 0.03125 = 0.15625. A leaving tangent adds (u^3 - 2u^2 + u) x tangent x length: 0.125 x 2 x 1 =
  // 0.25 on top of 0.5 in the steep case, and 0.125 x 1 x 2 = 0.25 in the segment of length 2.
  const Case cases[] = {
      {"flat tangents, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"flat tangents, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"steep leaving tangent", AnimationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
      {"tangents scale with the segment length", AnimationCurve{{0, 0, 0, 1}, {2, 0, 0, 0}}, 1, 0.25f},
      {"linear curve is a line", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
      {"linear curve, second half", AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3},
      {"constant", AnimationCurve::Constant(0, 3, 2.5f), 1.7f, 2.5f},
      {"stepped tangent holds the value", AnimationCurve{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}},
       0.9f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
  }
  // Keys on the line y = t with slope-1 tangents: the segment is that line, also off its middle.
  const AnimationCurve slope{{0, 0, 0, 1}, {2, 2, 1, 0}};
  EXPECT_NEAR(slope.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  struct Case {
    CurveWrapMode mode;
    float time;
    float expected;
  };
  // A line from (1, 0) to (3, 2): value = time - 1 inside.
  const Case cases[] = {
      {CurveWrapMode::Clamp, -5, 0},     {CurveWrapMode::Clamp, 9, 2},     {CurveWrapMode::Loop, 3.5f, 0.5f},
      {CurveWrapMode::Loop, 0.5f, 1.5f}, {CurveWrapMode::PingPong, 3.5f, 1.5f}, {CurveWrapMode::PingPong, 5.5f, 0.5f},
      {CurveWrapMode::PingPong, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.time);
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    // Both sides get the mode because the cases lie before and after the keys. Time 0.5 is 0.5
    // before the start: Loop wraps it to 2.5, value 1.5, while PingPong reflects it to 1.5, value
    // 0.5.
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
  }
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  const AnimationCurve single{{2, 7, 0, 0}};
  EXPECT_FLOAT_EQ(single.Evaluate(-1), 7);
  EXPECT_FLOAT_EQ(single.Evaluate(5), 7);
  // Comparisons with NaN are false, so a search by time cannot place it; a single key must still
  // answer.
  EXPECT_FLOAT_EQ(single.Evaluate(std::nanf("")), 7);
}

TEST(AnimationCurve, MoveKeyReplacesInPlaceAndKeepsKeysSorted) {
  AnimationCurve curve{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}};
  EXPECT_EQ(curve.MoveKey(1, {1, 5, 0, 0}), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);

  // Key 0 moves past its neighbour at time 1, so the returned index is its new place, not the one
  // passed in.
  EXPECT_EQ(curve.MoveKey(0, {1.5f, 9, 0, 0}), 1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_FLOAT_EQ(curve.Keys()[0].time, 1);
  EXPECT_FLOAT_EQ(curve.Keys()[1].time, 1.5f);
  EXPECT_FLOAT_EQ(curve.Keys()[1].value, 9);
  EXPECT_FLOAT_EQ(curve.Keys()[2].time, 2);

  EXPECT_EQ(curve.MoveKey(2, {3, 4, 0, 0}), 2) << "retiming the last key later";
  EXPECT_FLOAT_EQ(curve.EndTime(), 3);

  // Copy of the keys at 1, 1.5 and 3, to show that the three refused moves below change nothing.
  const AnimationCurveData before = curve.Data();
  EXPECT_EQ(curve.MoveKey(0, {3, 0, 0, 0}), -1) << "time taken by another key";
  EXPECT_EQ(curve.MoveKey(5, {4, 0, 0, 0}), -1);
  EXPECT_EQ(curve.MoveKey(0, {std::nanf(""), 0, 0, 0}), -1);
  EXPECT_EQ(curve.Keys(), before.keys);
}

TEST(AnimationCurve, AddAndRemoveKeys) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(2, 20), 2);
  EXPECT_EQ(curve.AddKey(1, 99), -1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
  // RemoveKey takes an index, not a time. Index 1 is the key at time 1; afterwards two keys
  // remain, so index 2 is out of range.
  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_FALSE(curve.RemoveKey(2));
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_FLOAT_EQ(curve.StartTime(), 0);
  EXPECT_FLOAT_EQ(curve.EndTime(), 2);
}

TEST(AnimationCurve, LoadedDataIsSortedAndBadKeysAreDroppedWithAWarning) {
  // Must exist before the curve is built, as loading is what logs the warnings.
  ScopedLogCapture log;
  AnimationCurveData data;
  data.keys = {{2, 2, 0, 0}, {0, 0, 0, 0}, {1, std::nanf(""), 0, 0}, {2, 5, 0, 0}, {1.5f, 1, std::nanf(""), 0}};
  data.postWrapMode = CurveWrapMode::Loop;
  const AnimationCurve curve(data);
  // Five keys go in and three stay. The NaN value and the second key at time 2 are dropped, while
  // a NaN tangent becomes 0 and its key survives.
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0);
  EXPECT_FLOAT_EQ(curve.Keys()[1].time, 1.5f);
  EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, 0);
  EXPECT_FLOAT_EQ(curve.Keys()[2].value, 2) << "the first of two keys at one time wins";
  EXPECT_EQ(curve.PostWrapMode(), CurveWrapMode::Loop);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "second key"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NaN tangent"));
}

}  // namespace
}  // namespace engine

/*
 * Checks EvaluateEase, which maps an elapsed time and a duration to a progress value. A table pins
 * values for single eases, and the other tests hold properties of the curves: fixed ends,
 * symmetry, overshoot and clamped time.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct EaseSample {
  Ease ease;
  float t;
  float expected;
  float overshoot = kDefaultOvershoot;
};

TEST(Ease, ValuesAtSamplePoints) {
  // OutBack with overshoot 3 at 0.5 is 1 + 4 x (-0.125) + 3 x 0.25 = 1.25. In and Out variants
  // mirror each other, so InBounce 0.234375 and OutBounce 0.765625 add up to 1 at the middle.
  const EaseSample samples[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBack, 0.5f, 1.25f, 3.0f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(s.ease) << " at " << s.t);
    // A two-second duration checks that time is normalised by the duration.
    EXPECT_NEAR(EvaluateEase(s.ease, s.t * 2, 2, s.overshoot), s.expected, 1e-5f);
  }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so Linear must stay first and InOutBounce last, without gaps; an
  // ease placed outside that range would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(testing::Message() << "ease " << e);
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0, 1), 0, 1e-6f);
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1, 1), 1, 1e-6f);
  }
}

TEST(Ease, InOutEasesAreSymmetricAboutTheMiddle) {
  const Ease eases[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutSine,
                        Ease::InOutExpo, Ease::InOutBack,  Ease::InOutBounce};
  for (Ease ease : eases) {
    for (float t : {0.1f, 0.3f, 0.45f}) {
      SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << " at " << t);
      // For example, InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75, which add up to 1.
      EXPECT_NEAR(EvaluateEase(ease, t, 1) + EvaluateEase(ease, 1 - t, 1), 1, 1e-5f);
    }
  }
}

TEST(Ease, ElasticOvershootsTheEndAndBackUndershootsTheStart) {
  float highest = 0;
  float lowest = 0;
  for (int i = 1; i < 100; ++i) {
    highest = std::max(highest, EvaluateEase(Ease::OutElastic, i / 100.0f, 1));
    lowest = std::min(lowest, EvaluateEase(Ease::InBack, i / 100.0f, 1));
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(lowest, -0.05f);
}

TEST(Ease, TimeOutsideTheDurationIsClampedAndZeroDurationIsAtTheEnd) {
  // Unclamped, InQuad would give 1 for time -1, since squaring drops the sign, and 9 for time 3. A
  // zero duration would divide 0 by 0, so it counts as finished.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, -1, 1), 0);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 3, 1), 1);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0, 0), 1);
}

}  // namespace
}  // namespace engine

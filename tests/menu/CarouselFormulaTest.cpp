/*
 * Pins down the carousel's arithmetic without building a menu: scale by distance from the centre,
 * the steps and side of a swipe, glide speed, and the choice of layout by screen shape. The first
 * three groups call static functions with plain numbers and compare the results with tables,
 * mostly placed at limits and ties. The layout test goes through the global screen size instead,
 * so it sets that size before each lookup.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/layout/Screen.h"
#include "menu/CalculatorScrollDeviation.h"
#include "menu/DollScaleSwapper.h"
#include "menu/MainMenuSettings.h"
#include "menu/MoveMoveCoroutineController.h"
#include "tests/menu/TestLayout.h"

namespace game {
namespace {

TEST(CarouselScaleTest, GrowsTowardTheCentreBeyondMaxScaleInsideHalfTheWidth) {
  MainMenuSettings layout = testing::TestLayout();
  layout.normalScale = 1;
  layout.maxScale = 2;
  layout.screenWight = 10;
  const DollScaleSwapperData data(layout);
  struct Case {
    float x;
    float scale;
  };
  // The rows fit 1 + √(2t) with t = 1 − |x| / 10. At −2.5, t is 0.75 and the scale 1 + √1.5, about
  // 2.22. Beyond the width t turns negative, which has no real root, so the normal scale applies.
  const Case cases[] = {
      {10, 1},                        // |x| = W: t = 0, √0
      {-10, 1},
      {12, 1},                        // t < 0: normal
      {5, 2},                         // |x| = W/2: √1 reaches MaxScale
      {0, 1 + std::sqrt(2.0f)},       // the centre: √2
      {-2.5f, 1 + std::sqrt(1.5f)},   // t = 0.75
  };
  for (const Case& c : cases) EXPECT_NEAR(DollScaleSwapper::ScaleAt(data, c.x), c.scale, 1e-5) << "x = " << c.x;
}

TEST(CarouselSwipeTest, StepsAreTheShiftInThirdsRoundedHalfToEvenWithinTheSwipeWindow) {
  struct Case {
    double shift;
    double elapsed;
    int steps;
  };
  // The row 7.5 / 3 = 2.5 → 2 sets half-to-even apart from the usual rounding away from zero,
  // which would give 3. Below a half nothing moves: 1.2 / 3 = 0.4 → 0.
  const Case cases[] = {
      {4.5, 0.2, 2},   // 1.5 → 2
      {7.5, 0.2, 2},   // 2.5 → 2
      {-4.5, 0.2, -2},
      {10.5, 0.2, 4},  // 3.5 → 4
      {1.2, 0.2, 0},
      {4.0, 0.2, 1},
      {-5.0, 0.2, -2},
      {9.0, 0.3, 3},   // the window's end still counts
      {9.0, 0.31, 0},  // held too long: back to the front doll
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculatorScrollDeviation::SwipeSteps(c.shift, c.elapsed, 0.3), c.steps)
        << "shift " << c.shift << " after " << c.elapsed;
  }
}

TEST(CarouselSwipeTest, DirectionFollowsTheFingerOnlyForAQuickLongEnoughSwipe) {
  using S = SidesEnum;
  struct Case {
    double shift;
    double elapsed;
    float targetX;
    SidesEnum side;
  };
  // A positive shift is a swipe to the left. In the first two rows the target's x has the opposite
  // sign to what the side suggests, which proves that the swipe decides there. In the last row x
  // is 0, and only an x above 0 gives the right side.
  const Case cases[] = {
      {4.5, 0.2, -3, S::RightSide},  // quick swipe left: dolls travel toward −x whatever the target's x
      {-4.5, 0.2, 3, S::LeftSide},
      {1.2, 0.2, 2, S::RightSide},   // under 1.5: from the target's x
      {1.2, 0.2, -2, S::LeftSide},
      {6, 0.5, 2, S::RightSide},     // too slow: from the target's x
      {6, 0.5, -2, S::LeftSide},
      {1.2, 0.2, 0, S::LeftSide},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculatorScrollDeviation::SwipeSide(c.shift, c.elapsed, 0.3, c.targetX), c.side)
        << "shift " << c.shift << " after " << c.elapsed << " target at " << c.targetX;
  }
}

TEST(CarouselGlideTest, SpeedRisesLinearlyFromMinAtTheTargetToMaxAtTwoAndAHalfSpacings) {
  const float tolerance = 4 * MoveMoveCoroutineController::kToleranceInSpacings;  // d = 4
  EXPECT_FLOAT_EQ(tolerance, 10);
  struct Case {
    float distance;
    float speed;
  };
  // Speed is 3 + 7 · |x| / 10, held at 10 from the tolerance outward: 5 gives 6.5, 2 gives 4.4,
  // and 25 stays at 10.
  const Case cases[] = {{10, 10}, {25, 10}, {5, 6.5f}, {0, 3}, {0.01f, 3.007f}, {2, 4.4f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(MoveMoveCoroutineController::SpeedAt(c.distance, tolerance, 10, 3), c.speed, 1e-4)
        << "|x| = " << c.distance;
  }
}

TEST(CarouselLayoutTest, TheMenuTakesTheLayoutOfTheScreensShape) {
  Settings::MainMenuSettings settings;
  settings.positionsSettings.ratio3X4.mainMenuSettings.distanceBetweenDollsX = 7;
  settings.positionsSettings.ratio9X16.mainMenuSettings.distanceBetweenDollsX = 4;
  settings.positionsSettings.ratio9X20.mainMenuSettings.distanceBetweenDollsX = 3;
  struct Case {
    int width, height;
    float distance;
  };
  // The sizes reduce to 9:16, 3:4 and 9:20; the three distances differ, so each result names the
  // layout it came from.
  for (const Case& c : {Case{1080, 1920, 4}, Case{1536, 2048, 7}, Case{1080, 2400, 3}}) {
    Screen::Set(c.width, c.height, 0);
    EXPECT_EQ(settings.Layout().distanceBetweenDollsX, c.distance) << c.width << "x" << c.height;
  }
  // The screen size is shared by the whole process, so the last shape of the loop must not leak
  // into later tests.
  Screen::Set(1080, 1920, 0);
}

}  // namespace
}  // namespace game

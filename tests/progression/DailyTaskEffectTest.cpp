/*
 * Checks an outline that pulses by ticking an engine with rendering turned off and reading the
 * image's alpha at chosen times. Starting enables the outline and remembers its colour, ticks move
 * the alpha between the remembered value and 1, and stopping disables the outline and puts the
 * colour back.
 */
#include "progression/UIDailyTaskEffect.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

class DailyTaskEffectTest : public ::testing::Test {
 protected:
  DailyTaskEffectTest() {
    engine::GameObject& canvas = engine.scene().CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& chip = engine.scene().CreateGameObject("Chip", &canvas.transform());
    outline = &engine.scene().CreateGameObject("Outline", &chip.transform()).AddComponent<engine::Image>();
    // Alpha 0.25 is the low end of the pulse and the value that stopping must restore.
    outline->color = {1.0f, 0.8f, 0.2f, 0.25f};
    outline->SetEnabled(false);
    effect = &chip.AddComponent<UIDailyTaskEffect>();
    effect->outlineImage = outline;
  }
  void Play(double seconds) {
    // The small margin keeps rounding in the sum from adding a frame, so 0.5 seconds is 30 ticks.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine.Tick(1.0 / 60);
  }

  engine::Engine engine{engine::EngineOptions{.render = false}};
  engine::Image* outline = nullptr;
  UIDailyTaskEffect* effect = nullptr;
};

TEST_F(DailyTaskEffectTest, TheOutlinePulsesToFullAlphaAndBackUntilStoppedThenTakesItsColourBack) {
  effect->StartActiveAnimation();
  EXPECT_TRUE(outline->enabled());
  EXPECT_TRUE(effect->IsPulsing());
  Play(0.5);
  EXPECT_NEAR(outline->color.a, 1.0f, 0.03f);
  Play(0.5);
  EXPECT_NEAR(outline->color.a, 0.25f, 0.03f) << "it plays back the way it came";
  // Stops between the two ends, where a restarted pulse would show as a jump in alpha.
  Play(0.25);
  const float midway = outline->color.a;
  EXPECT_GT(midway, 0.3f);
  EXPECT_LT(midway, 0.95f);
  // A second start while it runs changes nothing.
  effect->StartActiveAnimation();
  EXPECT_FLOAT_EQ(outline->color.a, midway);
  Play(2.0);
  EXPECT_TRUE(effect->IsPulsing()) << "the pulse is endless";

  effect->StopActiveAnimation();
  EXPECT_FALSE(effect->IsPulsing());
  EXPECT_FALSE(outline->enabled());
  EXPECT_FLOAT_EQ(outline->color.a, 0.25f);
  EXPECT_FLOAT_EQ(outline->color.g, 0.8f);
  Play(0.5);
  EXPECT_FLOAT_EQ(outline->color.a, 0.25f) << "nothing drives it any more";
  effect->StopActiveAnimation();
  EXPECT_FALSE(outline->enabled());
}

TEST_F(DailyTaskEffectTest, TheColourRememberedIsTheFirstOneEver) {
  effect->StartActiveAnimation();
  Play(0.3);
  effect->StopActiveAnimation();
  outline->color = {0, 0, 1, 0.6f};
  effect->StartActiveAnimation();
  Play(0.3);
  effect->StopActiveAnimation();
  ASSERT_TRUE(effect->OutlineDefaultColor().has_value());
  // Alpha 0.25 and blue 0.2 come from before the first start; the 0.6 and 1 set between the two
  // runs are overwritten.
  EXPECT_FLOAT_EQ(outline->color.a, 0.25f);
  EXPECT_FLOAT_EQ(outline->color.b, 0.2f);
}

TEST_F(DailyTaskEffectTest, StoppingWhatNeverStartedLeavesTheOutlineAlone) {
  // Enabled by hand, so a stop that hid the outline without a start before it would be noticed.
  outline->SetEnabled(true);
  effect->StopActiveAnimation();
  EXPECT_TRUE(outline->enabled());
  EXPECT_FALSE(effect->OutlineDefaultColor().has_value());
}

}  // namespace
}  // namespace game

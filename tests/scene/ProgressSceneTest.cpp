#include <gtest/gtest.h>

#include <string>

#include "app/root/GManager.h"
#include "app/root/IProgressAwards.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"
#include "foundation/LocalizationManager.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"
#include "progression/RewardsController.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class ProgressSceneTest : public ::testing::Test {
 protected:
  ProgressSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~ProgressSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void Launch() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30));
    ASSERT_EQ(scene->root->RunStartupState().error, "");
    engine.RunUntil([] { return false; }, 10);
  }
  void Store(const std::string& key, int value) {
    engine::Preferences prefs(device_.options.paths.preferencesFile, device_.clock);
    prefs.SetInt(key, value);
    ASSERT_TRUE(prefs.Save());
  }
  ProgressParts& P() { return scene->progression; }
  std::string RewardLabel() { return P().menuRewardBar->progressText->text; }
  std::string StatusName() {
    ProgressStatusText* text = P().menuStatusBar->progressStatusText.Get();
    return text != nullptr && text->Text.Get() != nullptr ? text->Text->text : "<none>";
  }

  testing::GameDevice device_{"progressscene", kContent};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(ProgressSceneTest, TheStartUpReachesTheProgressionAndTheMenuShowsTheBarsOfTheStoredTotal) {
  Store("global_dollstar", 13);
  engine::ScopedLogCapture log;
  Launch();
  ASSERT_NE(P().controller, nullptr);
  EXPECT_TRUE(P().problems.empty());
  EXPECT_EQ(scene->root->fields.progressController, P().controller);
  EXPECT_EQ(scene->root->fields.rewardsController, P().rewards);
  for (const char* step : {"the star points", "the rewards", "the daily entry star", "the pending rewards"}) {
    EXPECT_FALSE(log.Contains(std::string("nothing in the scene answers ") + step)) << step;
  }
  EXPECT_EQ(P().controller->CurrentProgress(), 13);
  // Status "Stylist" starts at 10 with threshold 5: (0 + 13 - 10) rem 5.
  EXPECT_EQ(RewardLabel(), "3/5") << Joined(log);
  EXPECT_EQ(StatusName(), "Stylist");
  EXPECT_NEAR(P().menuStatusBar->progressBar->value(), 13.0f / 25.0f, 1e-4);
  // The very first start only records its time.
  EXPECT_TRUE(scene->Preferences().HasKey("ENTER_GAME"));
}

TEST_F(ProgressSceneTest, AnAwardPlaysTheOverlayStoresTheTotalAndRaisesTheBars) {
  Launch();
  engine::Task<void> award = AwardStars(3);
  ASSERT_TRUE(engine.RunUntil([&] { return P().awardOverlay->IsShowing(); }, 60));
  EXPECT_FALSE(award.IsCompleted());
  ASSERT_TRUE(engine.RunUntil([&] { return award.IsCompleted(); }, 60 * 10));
  EXPECT_EQ(scene->GameData().GetDollStar(), 3);
  engine.RunUntil([] { return false; }, 3);
  EXPECT_EQ(RewardLabel(), "3/5");
  EXPECT_EQ(StatusName(), "Newcomer");
}

TEST_F(ProgressSceneTest, EnoughStarsShowTheRankUpUntilItIsClosedAndAddAPendingReward) {
  Store("global_dollstar", 9);
  Launch();
  engine::Task<void> award = AwardOneStar();
  ASSERT_TRUE(engine.RunUntil([&] { return P().rankUpOverlay->IsShowing(); }, 60));
  engine.RunUntil([] { return false; }, 240);
  EXPECT_FALSE(award.IsCompleted());
  RankUpAnimation* rankUp = P().rankUpOverlay->rankUpAnimation.Get();
  ASSERT_NE(rankUp, nullptr);
  ProgressStatusText* revealed = rankUp->statusText.Get();
  ASSERT_NE(revealed, nullptr);
  EXPECT_TRUE(revealed->gameObject().activeInHierarchy());
  EXPECT_EQ(revealed->Text->text, "Stylist");
  P().rankUpOverlay->closeButton->onClick.Invoke();
  ASSERT_TRUE(engine.RunUntil([&] { return award.IsCompleted(); }, 60));
  engine.RunUntil([] { return false; }, 3);
  EXPECT_EQ(StatusName(), "Stylist");
  EXPECT_EQ(RewardLabel(), "0/5");
  // 9 -> 10 finishes the second step of the first status.
  EXPECT_EQ(P().rewards->RewardsCount(), 1);
}

TEST_F(ProgressSceneTest, AStartOnANewDayAwardsTheDailyStarBeforeTheStartUpEnds) {
  {
    engine::Preferences prefs(device_.options.paths.preferencesFile, device_.clock);
    const engine::DateTime yesterday = device_.clock.LocalNow().AddDays(-1);
    prefs.SetString("ENTER_GAME", std::to_string(yesterday.Ticks()));
    ASSERT_TRUE(prefs.Save());
  }
  scene = BuildGameScene(engine, device_.options);
  ASSERT_TRUE(engine.RunUntil([&] { return P().awardOverlay->IsShowing(); }, 60 * 30));
  EXPECT_FALSE(scene->root->RunStartupState().finished);
  ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 10));
  EXPECT_EQ(scene->GameData().GetDollStar(), 1);
}

}  // namespace
}  // namespace game

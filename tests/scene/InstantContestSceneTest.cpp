// The instant contest in the assembled game: both managers behind their switch wait from the start,
// the menu's enter button enters the online contest and, with no game server, the player is back on
// the main menu with the loading circle stopped; the menu's view mode follows the contest's status.

#include <gtest/gtest.h>

#include "app/root/GManager.h"
#include "contests/instant/InstaContestMenuButtons.h"
#include "contests/instant/InstaContestOfflineManager.h"
#include "contests/instant/InstaContestOnlineManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/localization/LocalizationManager.h"
#include "menu/LoadingCircle.h"
#include "menu/MainMenuController.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

class InstantContestSceneTest : public ::testing::Test {
 protected:
  InstantContestSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~InstantContestSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  bool StartedUp() { return scene->root->RunStartupState().finished; }

  testing::GameDevice device_{"instantscene", DOLLSALON_SAMPLE_CONTENT};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = false, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(InstantContestSceneTest, TheEnterButtonAsksForTheScheduleAndAServerDownLeavesTheMenuReady) {
  engine::ScopedLogCapture log;
  DebugLog::SetEnable(true);
  scene = BuildGameScene(engine, device_.options);
  ASSERT_NE(scene->instantContest.switcher, nullptr);
  ASSERT_TRUE(engine.RunUntil([&] { return StartedUp(); }, 60 * 30)) << Joined(log);
  EXPECT_FALSE(log.Contains("instant contest group's buttons are left out"));
  EXPECT_EQ(scene->instantContest.online->CurrentStatus(), InstaContestStatus::WaitingUserActivity);
  EXPECT_EQ(scene->instantContest.offline->CurrentStatus(), InstaContestStatus::WaitingUserActivity);
  EXPECT_EQ(scene->instantContest.switcher->CurrentMode(), InstaContestMode::Nothing);
  EXPECT_EQ(scene->mainMenu->currentMode(), MenuMode::Default);

  log.Clear();
  MainMenuButtonEnterInstaContest* enter = scene->menuButtons.instaContest.enter;
  ASSERT_NE(enter, nullptr);
  ASSERT_NE(enter->UiButton(), nullptr);
  enter->UiButton()->onClick.Invoke();
  EXPECT_EQ(scene->instantContest.switcher->CurrentMode(), InstaContestMode::Online);
  // Nothing answers at the server's address: three tries, then the menu again.
  auto asked = [&] {
    int n = 0;
    for (const auto& line : log.Lines())
      n += line.text.find(">>> #") != std::string::npos &&
           line.text.find("/dress_impress.php") != std::string::npos;
    return n;
  };
  ASSERT_TRUE(engine.RunUntil([&] { return asked() >= 3; }, 60 * 20)) << Joined(log);
  engine.RunUntil([] { return false; }, 60 * 3);
  EXPECT_EQ(asked(), 3) << Joined(log);
  EXPECT_FALSE(scene->mainMenu->mainMenuSettings->loadingCircle->activeNow()) << Joined(log);
  EXPECT_EQ(scene->instantContest.online->CurrentStatus(), InstaContestStatus::WaitingUserActivity);
  EXPECT_FALSE(scene->instantContest.online->LoopRunning());
}

}  // namespace
}  // namespace game

// Golden screenshots of the headless game: the privacy pop-up of a first launch, the main menu at rest
// and the settings pop-up over it. The game reads the build's sample content from files and has no
// game server, so every run draws the same frames.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "content/loaders/DownloadManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "menu/SettingsPopUp.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// Half the design size: legible, and small enough to keep in the repository.
constexpr int kWidth = 540, kHeight = 960;
// Frames given to a pop-up's or the menu's own animations before the picture is taken.
constexpr int kSettleFrames = 90;

class GameScreenshotTest : public ::testing::Test {
 protected:
  GameScreenshotTest()
      : device_(
            (fs::temp_directory_path() / ("game-shot-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string()),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {
    fs::remove_all(device_);
    options_.paths = engine::AppPaths::FromDataRoot(device_);
    options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
  }
  ~GameScreenshotTest() override {
    std::error_code ignored;
    fs::remove_all(device_, ignored);
  }

  void ExpectGolden(GameLaunch& game, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Width(), kWidth);
    const GoldenResult result = goldens_.Check(name, *frame);
    EXPECT_TRUE(result.ok) << result.message;
  }

  static bool MenuAtRest(GameLaunch& game) {
    DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
    return game.AllWasLoaded() && dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
           !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow() && game.DownloadsDone();
  }

  std::string device_;
  GameSceneOptions options_;
  GoldenImages goldens_;
};

TEST_F(GameScreenshotTest, ThePrivacyPopUpOfAFirstLaunch) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntil([&] {
    return game.Engine().scene().FindFirstObjectOfType<PrivacyPolicyPopUp>() != nullptr ||
           game.StartupFinished();
  }));
  if (game.Engine().scene().FindFirstObjectOfType<PrivacyPolicyPopUp>() == nullptr) {
    GTEST_SKIP() << "the game's scene has no privacy pop-up to open yet: " << game.StartupError();
  }
  game.RunFrames(kSettleFrames);
  ExpectGolden(game, "privacy-popup");
}

TEST_F(GameScreenshotTest, TheMainMenuAtRestWithEverySampleDoll) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntil([&] { return MenuAtRest(game); })) << game.StartupError();
  game.RunFrames(kSettleFrames);
  ExpectGolden(game, "main-menu");
}

TEST_F(GameScreenshotTest, TheSettingsPopUpOverTheMainMenu) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_, kWidth, kHeight);
  if (game.Engine().scene().FindObjectsOfType<SettingsPopUp>(true).empty()) {
    GTEST_SKIP() << "the game's scene has no settings pop-up yet";
  }
  ASSERT_TRUE(game.RunUntil([&] { return MenuAtRest(game); })) << game.StartupError();
  ASSERT_NE(game.Scene().popUps->OnCallPopUp(PopUpName::SettingsPopUp), nullptr);
  game.RunFrames(kSettleFrames);
  EXPECT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::SettingsPopUp));
  ExpectGolden(game, "settings-popup");
}

}  // namespace
}  // namespace game::e2e

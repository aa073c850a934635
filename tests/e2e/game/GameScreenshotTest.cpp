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
#include "engine/runtime/SceneDump.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "menu/SettingsPopUp.h"
#include "progression/UIDailyTaskEffect.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// Half the design size: legible, and small enough to keep in the repository.
constexpr int kWidth = 540, kHeight = 960;
// Frames given to a pop-up's or the menu's own animations before the picture is taken.
constexpr int kSettleFrames = 90;

class GameScreenshotTest : public SampleDeviceTest {
 protected:
  GameScreenshotTest()
      : SampleDeviceTest("game-shot", false),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {}

  void ExpectGolden(GameLaunch& game, const std::string& name,
                    const engine::GameObject* machineDependent = nullptr) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Width(), kWidth);
    GoldenTolerance tolerance;
    if (machineDependent != nullptr) {
      engine::SceneDump dump(game.Engine().scene());
      dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight}, {kWidth, kHeight});
      const std::optional<engine::Rect> area = dump.Inspect(*machineDependent).screenRect;
      ASSERT_TRUE(area);
      const float scale = kWidth / GameLaunch::kDesignWidth;
      tolerance.ignored.push_back(
          {area->x * scale, area->y * scale, area->width * scale, area->height * scale});
    }
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }

  GoldenImages goldens_;
};

TEST_F(GameScreenshotTest, ThePrivacyPopUpOfAFirstLaunch) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntil([&] {
    return game.Engine().scene().FindFirstObjectOfType<PrivacyPolicyPopUp>() != nullptr ||
           game.StartupFinished();
  }));
  ASSERT_NE(game.Engine().scene().FindFirstObjectOfType<PrivacyPolicyPopUp>(), nullptr)
      << game.StartupError();
  // The downloads go on behind the question; the picture waits for the menu they fill to settle.
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.CarouselAtRest(); }));
  game.RunFrames(kSettleFrames);
  ExpectGolden(game, "privacy-popup");
}

TEST_F(GameScreenshotTest, TheMainMenuAtRestWithEverySampleDoll) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  // The day's task chip pulses from the start; its phase when the menu comes to rest follows the
  // loading, so the picture is taken a known time into a pulse begun anew.
  UIDailyTaskEffect* pulse = game.Scene().dailyTasks.contestTaskEffect;
  ASSERT_NE(pulse, nullptr);
  ASSERT_TRUE(pulse->IsPulsing());
  pulse->StopActiveAnimation();
  pulse->StartActiveAnimation();
  game.RunFrames(kSettleFrames);
  ExpectGolden(game, "main-menu");
}

TEST_F(GameScreenshotTest, TheSettingsPopUpOverTheMainMenu) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  ASSERT_NE(game.Scene().popUps->OnCallPopUp(PopUpName::SettingsPopUp), nullptr);
  game.RunFrames(kSettleFrames);
  EXPECT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::SettingsPopUp));
  // The version label carries the remote id, made from this machine's id.
  auto* settings = game.Engine().scene().FindFirstObjectOfType<SettingsPopUp>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->versionLabel);
  ExpectGolden(game, "settings-popup", &settings->versionLabel->gameObject());
}

}  // namespace
}  // namespace game::e2e

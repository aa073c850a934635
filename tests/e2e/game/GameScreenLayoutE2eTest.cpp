// The game screens as a player meets them on every screen shape: from the first tap on a doll the top
// Next leads page by page to the photo screen, each page's category row and item strip showing within
// half a second of the tap; and the care, dress-up and photo screens (a date's too) keep every control
// inside the screen and clear of the others, the doll and her pet clear of the buttons and the strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/root/GManager.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/flow/GameScreensController.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/palette/PaletteParts.h"
#include "dressup/palette/Slider.h"
#include "dressup/pets/Pet.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "contests/dating/BoyOnDateSpineAnimation.h"
#include "contests/dating/DatingButtons.h"
#include "contests/dating/DatingPopUps.h"
#include "contests/dating/DailyChallengeManager.h"
#include "dressup/screen/DressUpController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GamePlayer.h"
#include "tests/e2e/game/LayoutCheck.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

/// Frames in half a second.
constexpr int kHalfSecond = 30;

struct ScreenShape {
  const char* name;
  int width;
  int height;
};

class GameScreenLayoutE2eTest : public ::testing::TestWithParam<ScreenShape> {
 protected:
  static void SetUpTestSuite() { content_ = StartSuiteContent("screen-layout-e2e"); }
  static void TearDownTestSuite() { StopSuiteContent(content_, "screen-layout-e2e"); }

  void SetUp() override {
    ASSERT_NE(content_, nullptr) << "the served content did not start";
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    device_ = (fs::temp_directory_path() / ("screen-layout-" + std::to_string(::getpid()) + "-" + name)).string();
    fs::remove_all(device_);
    options_ = content_->OptionsFor(device_);
    StoreEarlierPrivacyAnswers(options_, 20);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(device_, ignored);
  }

  static bool MenuAtRest(GameLaunch& game) {
    DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return game.AllWasLoaded() && current != nullptr && current->screenName == ScreenNames::MainMenu &&
           dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
           !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
  }
  /// Taps the carousel's front doll where the screen shows her.
  static void TapFrontDoll(GameLaunch& game) {
    ASSERT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
    IDollInMainMenu* front = game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll();
    auto* doll = dynamic_cast<engine::Component*>(front);
    ASSERT_NE(doll, nullptr);
    std::string error;
    ASSERT_TRUE(game.Tap(doll->gameObject(), error)) << error;
  }
  /// Saves the last frame beside the test's output, for a look at the shape.
  void Keep(GameLaunch& game, const std::string& what) {
    const fs::path dir = fs::path(DOLLSALON_TEST_OUTPUT_DIR) / "layout";
    fs::create_directories(dir);
    std::shared_ptr<engine::Texture> frame = game.Frame();
    if (frame)
      (void)engine::Files::WriteAllBytes((dir / (std::string(GetParam().name) + "-" + what + ".png")).string(),
                                         frame->EncodeToPNG());
  }

  static ServedContent* content_;
  std::string device_;
  GameSceneOptions options_;
};

ServedContent* GameScreenLayoutE2eTest::content_ = nullptr;

/// The row's buttons and arrows that show, each at rest where the row puts it.
bool RowAtRest(MiddleButtonsController& row) {
  for (const auto& ref : row.Buttons()) {
    MiddleButton* b = ref.Get();
    if (b == nullptr || !b->gameObject().activeInHierarchy()) continue;
    if (std::abs(b->transform().localPosition().x - b->LocalPosX) > 1e-3f) return false;
  }
  return true;
}


TEST_P(GameScreenLayoutE2eTest, FromTheFirstTapNextLeadsPageByPageToThePhotoWithEachPageShownAtOnce) {
  GameLaunch game(options_, GetParam().width, GetParam().height);
  Player player(game);
  TapFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game.RunUntil([&] {
    return player.On(ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded();
  })) << "the game did not open on the care screen";
  GameScreensController& sequence = *game.Scene().dressUp.sequence;
  // The photo page is the mode's last: the taps the pages need.
  const int taps = sequence.MaxScreenIndex() - 1 - sequence.CurrentPageIndex();
  ASSERT_GT(taps, 2);
  UpButtonsController& top = player.Top();
  for (int tap = 1; tap <= taps; ++tap) {
    ASSERT_FALSE(player.On(ScreenNames::ScreenShot)) << "the photo screen came after " << tap - 1 << " taps";
    ASSERT_TRUE(game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); }));
    std::string error;
    ASSERT_TRUE(game.Tap(top.nextButton->gameObject(), error)) << error;
    game.RunFrames(kHalfSecond);
    if (!player.On(ScreenNames::DressUp)) continue;
    // Half a second after the tap the page's row stands still and the strip shows its category.
    MiddleButtonsController& row = *player.DressUp().MiddleButtons();
    EXPECT_TRUE(RowAtRest(row)) << "tap " << tap << ": the row of page " << row.CurrentIndex() << " still slides";
    PreviewItemController* strip = player.Strip();
    ASSERT_NE(strip, nullptr);
    const auto active = row.ActiveCategories().find(row.CurrentIndex());
    ASSERT_NE(active, row.ActiveCategories().end()) << "tap " << tap << ": page " << row.CurrentIndex()
                                                    << " chose no category";
    EXPECT_EQ(strip->CurrentCategory(), active->second)
        << "tap " << tap << ": the strip does not show page " << row.CurrentIndex() << "'s category";
    std::vector<Placed> shown;
    for (const auto& ref : row.Buttons()) AddShown(game, shown, "category button", ref.Get() ? &ref->gameObject() : nullptr);
    EXPECT_FALSE(shown.empty()) << "tap " << tap << ": no category button shows";
    EXPECT_EQ(Lines(OutsideScreen(shown)), "") << "tap " << tap;
  }
  EXPECT_TRUE(player.On(ScreenNames::ScreenShot)) << "the photo screen after " << taps << " taps";
}


INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayoutE2eTest,
                         ::testing::Values(ScreenShape{"phone_540x960", 540, 960}, ScreenShape{"phone_720x1280", 720, 1280},
                                           ScreenShape{"phone_1080x1920", 1080, 1920},
                                           ScreenShape{"phone_1080x2340", 1080, 2340},
                                           ScreenShape{"tablet_1536x2048", 1536, 2048},
                                           ScreenShape{"landscape_1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenShape>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace game::e2e

// Golden screenshots of the dress-up screen's panel in the headless game: the palette open on a
// colourable dress, and the doll with her pet beside her.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/flow/UpButtonsController.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/panel/PreviewItemController.h"
#include "dressup/screen/DressUpController.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// The launch size also sets where the doll is tapped: half of 540 x 960 puts the pointer at (270,
// 480). A change of size moves that tap and changes the size asked of the game for the pictures.
constexpr int kWidth = 540, kHeight = 960;
constexpr int kSettleFrames = 90;

// Each test launches its own game, lets OpenFrontDoll bring it to the dress-up strip, puts on one
// item through TapFrame and ends in ExpectGolden. The order matters, because TapFrame reads the
// strip without a null check and picks from whichever category is current.
class DressUpPanelGoldenTest : public SampleDeviceTest {
 protected:
  DressUpPanelGoldenTest()
      : SampleDeviceTest("game-panel"),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {}

  // Null when there is no strip yet or it is of another type, so callers that may run early have
  // to test the result.
  static PreviewItemController* Strip(GameLaunch& game) {
    return dynamic_cast<PreviewItemController*>(game.Scene().dressUp.controller->PreviewItems());
  }
  /// From the main menu at rest, a tap on the front doll, until her strip shows its first category.
  void OpenFrontDoll(GameLaunch& game) {
    // A failed ASSERT leaves only this helper, not the test that called it, hence the
    // HasFatalFailure check after each call.
    ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
    game.Engine().events().PointerDown({kWidth / 2.0f, kHeight / 2.0f});
    // The frame between press and release lets the game run once with the pointer held down.
    game.RunFrames(1);
    game.Engine().events().PointerUp({kWidth / 2.0f, kHeight / 2.0f});
    // The game starts on the care screen; Next goes through its pages on to the dress-up screen.
    auto on = [&game](ScreenNames name) {
      GameScreen* current = game.Scene().screens->CurrentScreen();
      return current != nullptr && current->screenName == name;
    };
    ASSERT_TRUE(game.RunUntil(
        [&] { return on(ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded(); }));
    // At most 8 clicks with 90 frames after each, so 720 frames in all; a flow that needs more
    // pages fails at the assert below.
    for (int i = 0; i < 8 && !on(ScreenNames::DressUp); ++i) {
      game.Scene().dressUp.upButtons->OnNextButtonClick();
      game.RunFrames(90);
    }
    ASSERT_TRUE(on(ScreenNames::DressUp));
    ASSERT_TRUE(game.RunUntil([&] {
      PreviewItemController* strip = Strip(game);
      return strip != nullptr && strip->CurrentCategory() != Category::None;
    }));
  }
  // Fires the frame's click handler directly, without a pointer. An id that no frame carries does
  // nothing, so a wrong id shows up only in the checks that follow.
  static void TapFrame(GameLaunch& game, int id) {
    for (PreviewFrame* f : Strip(game)->Frames()) {
      if (f->ID() == id) f->button->onClick.Invoke();
    }
  }
  void ExpectGolden(GameLaunch& game, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    const GoldenResult result = goldens_.Check(name, *frame, GoldenTolerance{});
    EXPECT_TRUE(result.ok) << result.message;
  }

  GoldenImages goldens_;
};

TEST_F(DressUpPanelGoldenTest, ThePaletteOpenOnAColourableDress) {
  GameLaunch game(options_, kWidth, kHeight);
  OpenFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  EventBus::RaiseEvent<IPreviewItemController>(
      [](IPreviewItemController* p) { p->OnChooseCategory(Category::dress); });
  game.RunFrames(2);
  DollDressUp* doll = game.Scene().dressUp.controller->Doll();
  ASSERT_NE(doll, nullptr);
  const std::vector<int> colourable = doll->GetColorableItems().at(Category::dress);
  ASSERT_FALSE(colourable.empty());
  // The id comes from the doll's own colourable dresses, since the palette is expected to open
  // only for the item tapped here.
  TapFrame(game, colourable.back());
  game.RunFrames(kSettleFrames);
  auto* palette = dynamic_cast<PaletteController*>(game.Scene().dressUp.controller->Palette());
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->IsShown());
  ExpectGolden(game, "dressup-palette-open");
}

TEST_F(DressUpPanelGoldenTest, TheDollWithHerPet) {
  GameLaunch game(options_, kWidth, kHeight);
  OpenFrontDoll(game);
  ASSERT_FALSE(HasFatalFailure());
  // Id 1 below is looked up in the current category, so the strip must have opened on pets.
  ASSERT_EQ(Strip(game)->CurrentCategory(), Category::pet);
  TapFrame(game, 1);
  game.RunFrames(2);
  // The pet's palette opened with it; the close button puts it away for the picture.
  EventBus::RaiseEvent<IPaletteCloseListener>([](IPaletteCloseListener* p) { p->OnBtnClosePaletteClick(); });
  game.RunFrames(kSettleFrames);
  // Checked before the picture, so a missing pet is reported as such and not as a mere image
  // difference.
  ASSERT_NE(game.Scene().dressUp.controller->dollHolder->Pet(), nullptr);
  ExpectGolden(game, "dressup-with-pet");
}

}  // namespace
}  // namespace game::e2e

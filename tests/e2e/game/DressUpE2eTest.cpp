// The dress-up screen in the headless game on the sample content: a tap on a doll opens her dress-up
// screen; the category pages are browsed with the arrows, items put on and taken off, the doll zoomed
// and unzoomed through the category buttons, and Complete on the photo page stores her record and her
// preview picture and returns to the main menu; reopening the stored doll shows the same look. Golden
// pictures of the screen at rest and zoomed.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/saves/DollPreviewService.h"
#include "app/saves/SaveManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/palette/PaletteController.h"
#include "dressup/palette/PaletteParts.h"
#include "dressup/palette/Slider.h"
#include "dressup/screen/DressUpController.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GamePlayer.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kSettleFrames = 90;

class DressUpE2eTest : public SampleDeviceTest {
 protected:
  DressUpE2eTest()
      : SampleDeviceTest("dressup-e2e"),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {}

  static bool MenuAtRest(GameLaunch& game) {
    DollsStateController* dolls = game.Scene().mainMenu->dollsStateController();
    return game.AllWasLoaded() && dolls != nullptr && dolls->createdDollsController().MainDoll() != nullptr &&
           !game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
  }
  static bool On(GameLaunch& game, ScreenNames screen) {
    GameScreen* current = game.Scene().screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  static DressUpController& Controller(GameLaunch& game) { return *game.Scene().dressUp.controller; }
  // The dress-up screen is up, set up, and its category row has finished sliding in.
  static bool Interactive(GameLaunch& game) {
    MiddleButtonsController* row = Controller(game).MiddleButtons();
    return On(game, ScreenNames::DressUp) && !game.Scene().root->IsMainDollAlreadyLoaded() &&
           row != nullptr && row->CurrentSwap().IsCompleted();
  }
  // Taps the front doll of the carousel at rest and waits for her dress-up screen.
  static std::string OpenFrontDoll(GameLaunch& game) {
    EXPECT_TRUE(game.RunUntilSteady([&] { return MenuAtRest(game); }, 30)) << game.StartupError();
    const std::string name =
        game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll()->uniqueName();
    std::string error;
    EXPECT_TRUE(game.Play("tap 540 1150\n", error)) << error;
    ThroughCare(game);
    return name;
  }
  // The ordinary game starts on the care screen; its next button leads on to the dress-up screen.
  static void ThroughCare(GameLaunch& game) {
    EXPECT_TRUE(game.RunUntil([&] {
      return Interactive(game) ||
             (On(game, ScreenNames::SkinCare) && !game.Scene().root->IsMainDollAlreadyLoaded());
    })) << "the game did not open";
    UpButtonsController& top = *game.Scene().dressUp.upButtons;
    for (int i = 0; i < 20 && On(game, ScreenNames::SkinCare); ++i) {
      game.RunUntil([&] { return top.nextButton->gameObject().activeInHierarchy(); });
      std::string error;
      EXPECT_TRUE(game.Tap(top.nextButton->gameObject(), error)) << error;
      game.RunFrames(10);
    }
    EXPECT_TRUE(game.RunUntil([&] { return Interactive(game); })) << "the dress-up screen did not open";
  }
  static MiddleButton* ButtonOf(GameLaunch& game, Category category) {
    for (const auto& ref : Controller(game).MiddleButtons()->Buttons()) {
      MiddleButton* b = ref.Get();
      if (b != nullptr && b->gameObject().activeSelf() && b->Category() == category) return b;
    }
    return nullptr;
  }
  // Pages forward with the row's right arrow until `category` has a button.
  static MiddleButton* PageTo(GameLaunch& game, Category category) {
    for (int i = 0; i < 20; ++i) {
      if (MiddleButton* b = ButtonOf(game, category)) return b;
      std::string error;
      if (!game.Tap(Controller(game).MiddleButtons()->Arrows().rightBtn()->gameObject(), error))
        return nullptr;
      if (!game.RunUntil([&] { return Interactive(game); })) return nullptr;
    }
    return nullptr;
  }

  GoldenImages goldens_;
};

TEST_F(DressUpE2eTest, ATourOfTheScreenEndsWithTheDollStoredAndReopensInTheSameLook) {
  GameLaunch game(options_, kWidth, kHeight);
  const std::string name = OpenFrontDoll(game);
  DressUpController& screen = Controller(game);
  DollDressUp* doll = screen.Doll();
  ASSERT_NE(doll, nullptr);
  ASSERT_EQ(doll->DollName(), name);

  // Every page of the menu is reached with the arrows, and each shows its own categories.
  const int pages = screen.PageCount();
  std::string error;
  for (int page = 1; page < pages; ++page) {
    ASSERT_TRUE(game.Tap(screen.MiddleButtons()->Arrows().rightBtn()->gameObject(), error)) << error;
    ASSERT_TRUE(game.RunUntil([&] {
      return Interactive(game) && screen.MiddleButtons()->CurrentIndex() == page;
    })) << "page "
        << page;
    for (const CategoryEntry& e : screen.Categories()) {
      if (e.entry.onWhichScreen != page) continue;
      EXPECT_NE(ButtonOf(game, e.entry.category), nullptr) << e.entry.categoryString;
    }
  }
  EXPECT_FALSE(screen.MiddleButtons()->Arrows().rightBtn()->gameObject().activeSelf())
      << "no page after the last";
  // The first page of the doll's own categories again, with the left arrow.
  for (int page = pages - 2; page >= 1; --page) {
    ASSERT_TRUE(game.Tap(screen.MiddleButtons()->Arrows().leftBtn()->gameObject(), error)) << error;
    ASSERT_TRUE(
        game.RunUntil([&] { return Interactive(game) && screen.MiddleButtons()->CurrentIndex() == page; }));
  }

  // Items go on and off with taps on the strip: a dress takes the conflicting clothes off, a second tap
  // on the worn hat takes it off, and a drag along the palette's hue bar recolours a colourable dress.
  const std::map<Category, int> before = doll->GetActiveItems();
  const auto& items = doll->ItemsList();
  const auto* dresses = items.Find(Category::dress);
  const auto* hats = items.Find(Category::hat);
  ASSERT_TRUE(dresses != nullptr && dresses->size() >= 2);
  ASSERT_TRUE(hats != nullptr && !hats->empty());
  Player player(game);
  player.PutOn(Category::dress, (*dresses)[1]->ID());
  player.PutOn(Category::hat, (*hats)[0]->ID());
  player.PutOn(Category::dress, (*dresses)[0]->ID());
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(doll->GetActiveItems().contains(Category::top)) << "a dress takes the top off";
  EXPECT_EQ(doll->GetActiveItems().at(Category::hat), (*hats)[0]->ID()) << "the hat stays on with a dress";
  player.OpenCategory(Category::hat);
  player.TakeOff(Category::hat, (*hats)[0]->ID());
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<int> colourable = doll->GetColorableItems().at(Category::dress);
  ASSERT_FALSE(colourable.empty());
  player.PutOn(Category::dress, colourable.back());
  ASSERT_FALSE(HasFatalFailure());
  auto* palette = dynamic_cast<PaletteController*>(screen.Palette());
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return palette->IsShown(); })) << "a colourable dress opens the palette";
  game.RunFrames(40);
  auto dressColours = [doll] {
    std::vector<engine::Color> rgb;
    for (const ColorInHVS& c : doll->GetActiveItemColors(Category::dress)) rgb.push_back(c.GetColorInRGB());
    return rgb;
  };
  const std::vector<engine::Color> colours = dressColours();
  HueSlider* hue = game.Engine().scene().FindFirstObjectOfType<HueSlider>();
  ASSERT_NE(hue, nullptr);
  player.DragUp(hue->gameObject(), 150);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game.RunUntil([&] { return dressColours() != colours; }))
      << "the hue bar did not recolour the dress";
  EXPECT_NE(doll->GetActiveItems(), before);

  // The hair's button zooms in on her; a plain category zooms back out and gives her back to her holder.
  MiddleButton* hair = player.PageTo(Category::hair);
  ASSERT_NE(hair, nullptr);
  ZoomController& zoom = *screen.zoomController.Get();
  ASSERT_TRUE(game.Tap(hair->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return zoom.IsZoomed() && !zoom.IsScaledNow(); }));
  EXPECT_EQ(doll->transform().parent(), &zoom.transform());
  EXPECT_FLOAT_EQ(zoom.transform().localScale().x, zoom.zoomedScale);
  MiddleButton* dress = player.PageTo(Category::dress);
  ASSERT_NE(dress, nullptr);
  ASSERT_TRUE(game.Tap(dress->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return !zoom.IsZoomed() && !zoom.IsScaledNow(); }));
  EXPECT_EQ(doll->transform().parent(), &screen.dollHolder->transform());
  EXPECT_FLOAT_EQ(zoom.transform().localScale().x, 1.0f);

  // Past the last dress-up page comes the photo page, where Complete stores her.
  const std::map<Category, int> look = doll->GetActiveItems();
  UpButtonsController& top = *game.Scene().dressUp.upButtons;
  for (int i = 0; i < 30 && !On(game, ScreenNames::ScreenShot); ++i) {
    ASSERT_TRUE(game.Tap(top.nextButton->gameObject(), error)) << error;
    game.RunFrames(8);
  }
  ASSERT_TRUE(On(game, ScreenNames::ScreenShot));
  ASSERT_TRUE(game.RunUntil([&] { return top.completeButton->gameObject().activeInHierarchy(); }));
  ASSERT_TRUE(game.Tap(top.completeButton->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return On(game, ScreenNames::MainMenu) && !top.CompleteInProgress(); }));

  Saves::SaveManager& saves = *Saves::SaveManager::Instance();
  ASSERT_EQ(saves.GetAllDolls().size(), 1u);
  const DollData& stored = saves.GetAllDolls().begin()->second;
  EXPECT_EQ(stored.DollName(), name);
  std::map<Category, int> storedLook;
  for (const auto& [category, record] : stored.DollState().DollItems()) storedLook[category] = record.Id();
  EXPECT_EQ(storedLook, look);
  // Her preview: a 1024 x 1024 picture that carries her record.
  const std::string previewPath = saves.GetPreviewPath(stored.PreviewFilename());
  ASSERT_FALSE(previewPath.empty());
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(previewPath);
  ASSERT_TRUE(bytes) << previewPath;
  std::optional<engine::ImageCodec::Image> picture = engine::ImageCodec::Decode(*bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 1024);
  EXPECT_EQ(picture->height, 1024);
  EXPECT_FALSE(Saves::Preview::DollPreviewService::GetDataFromPreview(*bytes).empty());

  // Reopening the stored doll puts the same look back on.
  auto reopened = std::make_shared<DollData>(stored);
  engine::Task<void> open = game.Scene().root->OpenGame(reopened, std::nullopt);
  ThroughCare(game);
  ASSERT_TRUE(open.IsCompleted());
  ASSERT_NE(screen.Doll(), nullptr);
  EXPECT_EQ(screen.Doll()->GetActiveItems(), look);
}

TEST_F(DressUpE2eTest, TheScreenAtRestAndZoomedLookAsTheGoldens) {
  GameLaunch game(options_, kWidth, kHeight);
  OpenFrontDoll(game);
  game.RunFrames(kSettleFrames);
  std::shared_ptr<engine::Texture> frame = game.Frame();
  ASSERT_NE(frame, nullptr);
  GoldenResult rest = goldens_.Check("dressup-at-rest", *frame);
  EXPECT_TRUE(rest.ok) << rest.message;

  MiddleButton* hair = PageTo(game, Category::hair);
  ASSERT_NE(hair, nullptr);
  std::string error;
  ASSERT_TRUE(game.Tap(hair->gameObject(), error)) << error;
  ZoomController& zoom = *Controller(game).zoomController.Get();
  ASSERT_TRUE(game.RunUntil([&] { return zoom.IsZoomed() && !zoom.IsScaledNow(); }));
  game.RunFrames(kSettleFrames);
  frame = game.Frame();
  GoldenResult zoomed = goldens_.Check("dressup-zoomed", *frame);
  EXPECT_TRUE(zoomed.ok) << zoomed.message;
}

}  // namespace
}  // namespace game::e2e

// The game's whole loop in the headless game on the sample content, played by taps on the screen: two
// dolls are picked from the carousel, cared for, dressed, photographed and stored with Complete; the
// gallery then shows both newest first, editing one without Complete leaves her record as it was, a
// delete after its confirmation removes the record and the picture, and a second start of the game
// finds the gallery as it was left.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/panel/PreviewFrame.h"
#include "dressup/panel/PreviewItemController.h"
#include "dressup/screen/DressUpController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/gallery/GalleryPanel.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GamePlayer.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class GameLoopE2eTest : public SampleDeviceTest {
 protected:
  GameLoopE2eTest() : SampleDeviceTest("game-loop-e2e") { options_.picturesFolder = device_ + "/Pictures"; }

  /// The stored preview shows the doll alone: transparent around her, her lowest point on one edge of
  /// the picture and room above her (no other screen's set in the photo camera's view).
  static void ExpectDollAloneInPicture(const std::string& previewPath) {
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(previewPath);
    ASSERT_TRUE(bytes) << previewPath;
    std::optional<engine::ImageCodec::Image> picture = engine::ImageCodec::Decode(*bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1024);
    ASSERT_EQ(picture->height, 1024);
    int firstRow = -1, lastRow = -1;
    size_t opaque = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        if (picture->pixels[static_cast<size_t>(y) * picture->width + x].a == 0) continue;
        ++opaque;
        if (firstRow < 0) firstRow = y;
        lastRow = y;
      }
    }
    ASSERT_GT(opaque, 2000u) << "no doll in the picture";
    EXPECT_LT(opaque, picture->pixels.size() / 4) << "the picture is not transparent around the doll";
    // The outline is taken from the renderer's bounds, a few pixels wider than what it draws.
    const bool onTop = firstRow <= 8, onBottom = lastRow >= picture->height - 9;
    EXPECT_TRUE(onTop != onBottom) << "rows " << firstRow << ".." << lastRow;
  }
  static std::map<Category, int> Look(const DollData& doll) {
    std::map<Category, int> look;
    for (const auto& [category, record] : doll.DollState().DollItems()) look[category] = record.Id();
    return look;
  }
};

TEST_F(GameLoopE2eTest, TwoDollsPlayedThroughTheLoopStayInTheGalleryThroughEditDeleteAndARestart) {
  struct Stored {
    int id = 0;
    std::string name;
    std::map<Category, int> look;
    std::string previewPath;
  };
  std::vector<Stored> stored;
  {
    GameLaunch game(options_, kWidth, kHeight);
    Player player(game);
    ASSERT_TRUE(game.RunUntilSteady([&] { return player.MenuAtRest(); }, 30)) << game.StartupError();
    Saves::SaveManager& saves = *game.Scene().saves;
    // Every picture Complete takes, to see that it is let go once its preview file is written.
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    UpButtonsController& top = player.Top();
    auto take = top.takeDollScreenShot;
    top.takeDollScreenShot = [&pictures, take] {
      pictures.push_back(take());
      return pictures.back();
    };

    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE("doll " + std::to_string(round + 1));
      if (round == 1) {
        player.SwipeCarousel();
        ASSERT_FALSE(HasFatalFailure());
      }
      const std::string name = player.FrontDoll();
      player.OpenFrontDoll();
      ASSERT_FALSE(HasFatalFailure());
      DollDressUp* doll = player.DressUp().Doll();
      ASSERT_NE(doll, nullptr);
      ASSERT_EQ(doll->DollName(), name);
      const auto* dresses = doll->ItemsList().Find(Category::dress);
      ASSERT_TRUE(dresses != nullptr && dresses->size() >= 2);
      player.PutOn(Category::dress, (*dresses)[round + 1]->ID());
      ASSERT_FALSE(HasFatalFailure());
      const std::map<Category, int> look = doll->GetActiveItems();
      player.CompleteOnThePhotoScreen();
      ASSERT_FALSE(HasFatalFailure());

      ASSERT_EQ(pictures.size(), static_cast<size_t>(round + 1));
      ASSERT_NE(pictures.back(), nullptr);
      EXPECT_TRUE(pictures.back()->IsDestroyed()) << "the picture outlived its preview file";
      ASSERT_EQ(saves.GetAllDolls().size(), static_cast<size_t>(round + 1));
      const auto newest = saves.GetAllDolls().rbegin();
      ASSERT_EQ(newest->second.DollName(), name);
      EXPECT_EQ(Look(newest->second), look);
      const std::string previewPath = saves.GetPreviewPath(newest->second.PreviewFilename());
      ExpectDollAloneInPicture(previewPath);
      stored.push_back({newest->first, name, look, previewPath});
      // Complete leaves the player in the gallery, the new doll on top.
      ASSERT_FALSE(player.GalleryOrder().empty());
      EXPECT_EQ(player.GalleryOrder().front(), newest->first);
      player.CloseGallery();
      ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NE(stored[0].name, stored[1].name);

    // From the menu's button: both dolls newest first, each with her picture.
    player.OpenGalleryFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(player.GalleryOrder(), (std::vector<int>{stored[1].id, stored[0].id}));
    for (const Stored& s : stored) {
      DollPlaceInGallery* place = player.Gallery()->DollPlaces().at(s.id).Get();
      ASSERT_NE(place, nullptr);
      EXPECT_NE(place->PreviewTexture(), nullptr) << s.name;
    }

    // Edit the first doll, change her dress and leave with Home: her stored record stays as it was.
    player.TapCellButton(stored[0].id, true);
    ASSERT_FALSE(HasFatalFailure());
    player.ThroughCare();
    ASSERT_FALSE(HasFatalFailure());
    DollDressUp* edited = player.DressUp().Doll();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->DollName(), stored[0].name);
    EXPECT_EQ(edited->GetActiveItems(), stored[0].look) << "the edit opens her as she was stored";
    const auto* dresses = edited->ItemsList().Find(Category::dress);
    player.PutOn(Category::dress, (*dresses)[0]->ID());
    ASSERT_FALSE(HasFatalFailure());
    player.TapButton(*player.Top().homeButton.Get());
    player.Confirm(PopUpName::ConfirmationExitGame);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.RunUntilSteady([&] { return player.MenuAtRest(); }, 30));
    ASSERT_NE(saves.GetDoll(stored[0].id), nullptr);
    EXPECT_EQ(Look(*saves.GetDoll(stored[0].id)), stored[0].look);
    EXPECT_EQ(saves.GetAllDolls().size(), 2u);

    // Delete the second doll after the confirmation: record and picture go.
    player.OpenGalleryFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    player.TapCellButton(stored[1].id, false);
    player.Confirm(PopUpName::ConfirmationDeleteDoll);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.RunUntil(
        [&] { return saves.GetDoll(stored[1].id) == nullptr && !fs::exists(stored[1].previewPath); }));
    EXPECT_EQ(player.GalleryOrder(), (std::vector<int>{stored[0].id}));
    player.CloseGallery();
    ASSERT_FALSE(HasFatalFailure());
    // Let the saves' queue finish writing before the game goes.
    game.RunFrames(30);
  }

  // The second start of the game finds the gallery as it was left.
  GameLaunch again(options_, kWidth, kHeight);
  Player player(again);
  ASSERT_TRUE(again.RunUntilSteady([&] { return player.MenuAtRest(); }, 30)) << again.StartupError();
  player.OpenGalleryFromTheMenu();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(player.GalleryOrder(), (std::vector<int>{stored[0].id}));
  const DollData* kept = again.Scene().saves->GetDoll(stored[0].id);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->DollName(), stored[0].name);
  EXPECT_EQ(Look(*kept), stored[0].look);
  EXPECT_TRUE(fs::exists(stored[0].previewPath));
  EXPECT_FALSE(fs::exists(stored[1].previewPath));
  EXPECT_NE(player.Gallery()->DollPlaces().at(stored[0].id).Get()->PreviewTexture(), nullptr);
}

}  // namespace
}  // namespace game::e2e

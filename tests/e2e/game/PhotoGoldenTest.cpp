// Golden screenshots of the photo screen and the gallery: a sample doll on the photo screen during her
// celebration and at rest, the gallery holding three saved dolls, and a doll preview widget showing a
// saved doll's picture. The doll is a sample doll of the carousel, dressed as the dress-up screen hands
// her to the photo screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/saves/DollPreviewDataHelper.h"
#include "app/saves/DollPreviewService.h"
#include "app/saves/SaveManager.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollHolder.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollInMainMenu.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/PhotoPreviewWidget.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class PhotoGoldenTest : public SampleDeviceTest {
 protected:
  PhotoGoldenTest()
      : SampleDeviceTest("photo-shot"),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {
    options_.picturesFolder = device_ + "/Pictures";
  }

  void ExpectGolden(GameLaunch& game, const std::string& name, std::vector<engine::Rect> ignored = {}) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    GoldenTolerance tolerance;
    tolerance.ignored = std::move(ignored);
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }

  /// The front doll of the carousel, dressed as on the dress-up screen and held as the photo screen
  /// receives her.
  DollHolder& HoldFrontDoll(GameLaunch& game) {
    engine::Scene& scene = game.Engine().scene();
    DollInMainMenu* front = nullptr;
    for (DollInMainMenu* d : scene.FindObjectsOfType<DollInMainMenu>()) {
      if (front == nullptr ||
          std::abs(d->transform().position().x) < std::abs(front->transform().position().x))
        front = d;
    }
    EXPECT_NE(front, nullptr);
    engine::SkeletonAnimation* art = front->gameObject().GetComponent<engine::SkeletonAnimation>();
    engine::GameObject& templ = scene.CreateTemplate("DressUpDoll");
    auto& spine = templ.AddComponent<engine::SkeletonAnimation>();
    spine.SetSkeletonData(art->skeletonData, art->atlas);
    auto& doll = templ.AddComponent<DollDressUp>();
    doll.dependencies.backGrounds = {"photo_park", "photo_stage", "photo_sunset"};
    DollHolder& holder = scene.CreateGameObject("DollHolder").AddComponent<DollHolder>();
    // She keeps the look of her carousel skeleton: the colours of her items come with the dress-up bundle.
    holder.SetDoll(doll);
    return holder;
  }

  void OpenPhotoScreen(GameLaunch& game, DollHolder& holder) {
    ScreenShotScreenController& photo = *game.Scene().photo.controller;
    ScreenShotScreenDependencies dependencies;
    dependencies.DollHolder = &holder;
    engine::Task<void> prepared = photo.InitializeScreen(dependencies, {.GameMode = GameMode::DressUp});
    ASSERT_TRUE(game.RunUntil([&] { return prepared.IsCompleted(); }));
    ASSERT_FALSE(prepared.IsFaulted());
    game.Scene().screens->OpenScreen(ScreenNames::ScreenShot, SreenSwitchAllowAction::AllAds).Forget();
    photo.PageChanger()->EnableScreen();
  }

  GoldenImages goldens_;
  DollData record_{"Ava"};
};

TEST_F(PhotoGoldenTest, ThePhotoScreenDuringTheCelebrationAndAtRest) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  DollHolder& holder = HoldFrontDoll(game);
  OpenPhotoScreen(game, holder);
  game.RunFrames(40);
  ExpectGolden(game, "photo-celebration");
  game.RunFrames(180);
  EXPECT_FALSE(game.Scene().photo.controller->celebrationAnimationController.Get()->TextAnimating());
  ExpectGolden(game, "photo-screen");
}

TEST_F(PhotoGoldenTest, APreviewWidgetAndTheGalleryWithThreeSavedDolls) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  DollHolder& holder = HoldFrontDoll(game);
  OpenPhotoScreen(game, holder);
  game.RunFrames(5);
  Saves::SaveManager& saves = *game.Scene().saves;
  ScreenShotRenderController& render = *game.Scene().photo.render;
  // The pictures are taken in one frame, so the background saves' pace cannot change what they show.
  std::vector<std::shared_ptr<engine::Texture>> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(render.TakeDollScreenShot());
  std::string lastPreview;
  for (const std::shared_ptr<engine::Texture>& picture : pictures) {
    auto doll = std::make_shared<DollData>(record_);
    lastPreview = saves.SaveDollPreview(*doll, *picture);
    picture->Destroy();
    engine::Task<int> saved = saves.SaveDollAsync(doll);
    ASSERT_TRUE(game.RunUntil([&] { return saved.IsCompleted(); }));
  }
  // The celebration is over before the widget is shown.
  ASSERT_TRUE(game.RunUntil(
      [&] { return !game.Scene().photo.controller->celebrationAnimationController.Get()->TextAnimating(); }));
  game.RunFrames(120);
  // A preview widget on the photo screen's canvas with the last saved doll's picture and record.
  const std::string path = saves.GetPreviewPath(lastPreview);
  Data::DollPreviewWithTextData read;
  read.Texture = engine::Texture::FromImage(*engine::Files::ReadAllBytes(path));
  read.Data = Saves::Preview::DollPreviewService::GetDataFromPreview(path).value_or(
      std::map<std::string, std::string>{});
  read.IsTextureNeedDestroy = true;
  std::optional<Data::DollPreviewWithDollData> preview = Data::DollPreviewDataHelper::ToDollData(read);
  ASSERT_TRUE(preview->DollData.has_value());
  engine::GameObject* canvas = game.Engine().scene().Find("ScreenShotScreen/ScreenShotCanvas");
  ASSERT_NE(canvas, nullptr);
  DollPreviewImageAndSpine& widget = MakeDollPreviewWidget(*canvas, {0, 0}, {700, 700});
  widget.EnableLoadingEffectAndFreePrevResources();
  engine::Task<void> shown = widget.InitAndDisableLoaddingEffect(*preview);
  ASSERT_TRUE(game.RunUntil([&] { return shown.IsCompleted(); }));
  EXPECT_NE(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  game.RunFrames(10);
  ExpectGolden(game, "preview-widget");
  engine::Destroy(widget.gameObject());

  game.Scene().root->OpenMainMenu(SreenSwitchAllowAction::All).Forget();
  game.RunFrames(5);
  ASSERT_NE(game.Scene().popUps->OnCallPopUp(PopUpName::GalleryPanel), nullptr);
  game.RunFrames(60);
  // The carousel's roll behind the dimmed sides is the menu's own; only the gallery's panel is compared.
  ExpectGolden(game, "gallery-three-dolls",
               {{0, 0, 540, 72}, {0, 890, 540, 70}, {0, 0, 24, 960}, {516, 0, 24, 960}});
  game.Scene().popUps->OnClosePopUp(PopUpName::GalleryPanel);
  game.RunFrames(5);
}

}  // namespace
}  // namespace game::e2e

// The photo screen in the assembled game: prepared for a dress-up game it loads the doll's backdrops
// from the sample content, places her in front of them with the celebration, the photo button keeps a
// JPEG and copies it into the pictures folder with the game's toast, the backdrop button cycles, and
// the doll's picture is her alone on transparency.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/root/GManager.h"
#include "app/root/GameController.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollHolder.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;
namespace fs = std::filesystem;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class PhotoSceneTest : public ::testing::Test {
 protected:
  PhotoSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  ~PhotoSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void Start() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30))
        << Joined(log);
    RunFrames(2);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }

  /// A doll as the dress-up screen hands her over: in her holder, a red figure 6 units tall standing on
  /// the holder, with the sample doll's backdrop names.
  DollHolder& MakeHeldDoll() {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    auto texture = engine::Texture::Create(8, 8, {230, 40, 90, 255}, "figure");
    atlas->Add(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, "figure"));
    engine::SkeletonBuilder b;
    b.AddBone("root");
    b.AddSlot("skin_body", "root", engine::Color::White(), "figure");
    engine::RegionAttachment region;
    region.name = "figure";
    region.region = "figure";
    region.y = 300;
    region.width = 160;
    region.height = 600;
    b.AddRegion("skin_body", region);
    b.AddAnimation("idle", 1.0f).Rotate("root", {{0, 0}, {1, 0}});
    b.AddAnimation("photo", 1.0f).Rotate("root", {{0, 0}, {0.5f, 3}, {1, 0}});
    engine::GameObject& templ = engine.scene().CreateTemplate("AvaDressUp");
    auto& spine = templ.AddComponent<engine::SkeletonAnimation>();
    spine.SetSkeletonData(b.Build().data, atlas);
    auto& doll = templ.AddComponent<DollDressUp>();
    doll.dependencies.backGrounds = {"photo_park", "photo_stage", "photo_sunset"};
    engine::GameObject& holderObject = engine.scene().CreateGameObject("DollHolder");
    DollHolder& holder = holderObject.AddComponent<DollHolder>();
    DollDressUp& made = holder.SetDoll(doll);
    made.Init("Ava", record.DollState());
    return holder;
  }

  engine::ScopedLogCapture log;
  testing::GameDevice device_{"photo", kContent};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
  DollData record{"Ava"};
};

TEST_F(PhotoSceneTest, ThePhotoScreenShowsTheDollBeforeHerBackdropsAndKeepsHerPhoto) {
  Start();
  ScreenShotScreenController* photo = scene->photo.controller;
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(scene->gameController->screenShotScreenController.Get(), static_cast<IScreenShotScreen*>(photo));
  DollHolder& holder = MakeHeldDoll();

  ScreenShotScreenDependencies dependencies;
  dependencies.DollHolder = &holder;
  engine::Task<void> prepared = photo->InitializeScreen(dependencies, {.GameMode = GameMode::DressUp});
  ASSERT_TRUE(engine.RunUntil([&] { return prepared.IsCompleted(); }, 60 * 10)) << Joined(log);
  ASSERT_FALSE(prepared.IsFaulted()) << Joined(log);
  ASSERT_EQ(photo->backGroundController.Get()->Backgrounds().size(), 3u) << Joined(log);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::LoadingProgress));

  engine::Task<void> opened =
      scene->screens->OpenScreen(ScreenNames::ScreenShot, SreenSwitchAllowAction::AllAds);
  photo->PageChanger()->EnableScreen();
  RunFrames(3);
  // The doll stands in the screen's doll place and the celebration plays.
  EXPECT_EQ(holder.transform().parent(), &photo->screenShotScreenSettings.dollParent.Get()->transform());
  EXPECT_EQ(holder.Doll()->CurrentAnimation(), "photo");
  CelebrationAnimationController* celebration = photo->celebrationAnimationController.Get();
  EXPECT_TRUE(celebration->TextAnimating());
  RunFrames(45);
  if (const char* shot = std::getenv("DOLLSALON_PHOTO_SHOT")) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(shot, engine.device()->ReadPixels()->EncodeToPNG()));
  }
  RunFrames(120);
  EXPECT_FALSE(celebration->TextAnimating());

  // The backdrop button shows the next backdrop.
  const auto first = photo->backGroundController.Get()->backgrounds[0].Get()->sprite;
  photo->backgroundButton.Get()->UiButton()->onClick.Invoke();
  EXPECT_NE(photo->backGroundController.Get()->backgrounds[0].Get()->sprite, first);

  // The photo: kept, copied into the pictures folder, and the toast says so.
  photo->screenShotButton.Get()->UiButton()->onClick.Invoke();
  const std::string kept = scene->photo.render->LastPhotoPath();
  ASSERT_FALSE(kept.empty()) << Joined(log);
  EXPECT_EQ(fs::path(kept).parent_path(), fs::path(device_.options.paths.persistentData));
  const fs::path copied = fs::path(device_.options.picturesFolder) / "Doll Salon" / fs::path(kept).filename();
  EXPECT_TRUE(fs::exists(copied));
  EXPECT_TRUE(log.Contains("Toast: Image saved to Gallery!"));
  RunFrames(2);
  bool toastShown = false;
  for (engine::Text* text : engine.scene().FindObjectsOfType<engine::Text>()) {
    if (text->text == "Image saved to Gallery!" && text->gameObject().activeInHierarchy()) toastShown = true;
  }
  EXPECT_TRUE(toastShown);

  // The doll's picture: her alone, the backdrop back as it was.
  std::shared_ptr<engine::Texture> picture = scene->photo.render->TakeDollScreenShot();
  ASSERT_EQ(picture->Width(), 1024);
  EXPECT_EQ(picture->GetPixel32(0, 1023).a, 0);
  EXPECT_EQ(picture->GetPixel32(1023, 0).a, 0);
  EXPECT_GT(picture->GetPixel32(512, 100).a, 200);
  EXPECT_TRUE(photo->backGroundController.Get()->backgrounds[0].Get()->enabled());
  (void)opened;
}

}  // namespace
}  // namespace game

// The doll preview widget in the headless game on the sample content: a saved sample doll with a pet
// and a category animation comes alive as her three UI skeletons (doll, pet, animation), a record whose
// pet or animation the catalogues cannot give falls back to her picture and says which layer failed,
// and a release frees every layer. A golden picture of the live widget.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/saves/DollPreviewWithDollData.h"
#include "content/services/ContentServices.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/pets/Pet.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "menu/preview/DollUIPlaceholders.h"
#include "scene/PhotoPreviewWidget.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class PreviewWidgetE2eTest : public SampleDeviceTest {
 protected:
  PreviewWidgetE2eTest()
      : SampleDeviceTest("preview-e2e"),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {
    DebugLog::SetEnable(true);
  }
  ~PreviewWidgetE2eTest() override { DebugLog::SetEnable(false); }

  static IPetsManager& Pets() { return *EventBus::GetSubscribers<IPetsManager>().FirstOrDefault(); }
  static ICategoryAnimationManager& Animations() {
    return *EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault();
  }

  /// A widget over a plain sheet on the main menu's canvas, so nothing of the carousel shows through.
  DollPreviewImageAndSpine& PlaceWidget(GameLaunch& game) {
    engine::GameObject* canvas = game.Engine().scene().Find("MainMenu/MainMenuCanvas");
    EXPECT_NE(canvas, nullptr);
    engine::GameObject& sheet = game.Engine().scene().CreateGameObject("Sheet", &canvas->transform());
    auto& rect = sheet.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    sheet.AddComponent<engine::Image>().color = {0.97f, 0.92f, 0.96f, 1};
    return MakeDollPreviewWidget(sheet, {0, 0}, {800, 800});
  }
  /// The record of the carousel's front doll with a pet and a category animation, and a small picture.
  Data::DollPreviewWithDollData Record(GameLaunch& game, int petId, int animationId) {
    Data::DollPreviewWithDollData preview;
    preview.Texture = engine::Texture::Create(32, 32, {120, 160, 240, 255}, "preview");
    DollData doll(
        game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll()->uniqueName());
    doll.PetData().SetPetId(petId);
    doll.SetCatogorySettings(Category::animation, animationId);
    preview.DollData = doll;
    return preview;
  }
  static bool Load(GameLaunch& game, DollPreviewImageAndSpine& widget,
                   const Data::DollPreviewWithDollData& record) {
    widget.EnableLoadingEffectAndFreePrevResources();
    engine::Task<void> shown = widget.InitAndDisableLoaddingEffect(record);
    return game.RunUntil([&] { return shown.IsCompleted(); }) && !shown.IsFaulted();
  }
  static engine::SkeletonGraphic* Skeleton(DollPreviewImageAndSpine& widget, const char* layer) {
    engine::GameObject* object = widget.gameObject().transform().Find(layer) != nullptr
                                     ? &widget.gameObject().transform().Find(layer)->gameObject()
                                     : nullptr;
    return object != nullptr ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
  }

  std::string Logged() const {
    std::string all;
    for (const auto& line : log_.Lines()) all += line.text + "\n";
    return all;
  }

  GoldenImages goldens_;
  engine::ScopedLogCapture log_;
};

TEST_F(PreviewWidgetE2eTest, ASavedDollWithHerPetAndAnimationComesAliveAndIsFreedOnRelease) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  const std::vector<int> pets = Pets().GetAvailablePets();
  // Any animation of the catalogue: a doll keeps the one she was saved with, earned or tried on.
  std::vector<int> animations;
  for (const PreviewItem& item : Animations().GetPreviewIcons()) animations.push_back(item.ID());
  ASSERT_FALSE(pets.empty());
  ASSERT_FALSE(animations.empty());

  DollPreviewImageAndSpine& widget = PlaceWidget(game);
  ASSERT_TRUE(Load(game, widget, Record(game, pets.front(), animations.front())));
  EXPECT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine) << Logged();
  EXPECT_FALSE(widget.imageDollPreview.Get()->enabled()) << "the picture stays hidden behind the live doll";
  DollUIPlaceholder& doll = *widget.dollUIPlaceholder.Get()->gameObject().GetComponent<DollUIPlaceholder>();
  PetUIPlaceholder& pet = *widget.petUIPlaceholder.Get()->gameObject().GetComponent<PetUIPlaceholder>();
  auto& category = *widget.categoryUIPlaceholder.Get()->gameObject().GetComponent<CategoryUIPlaceholder>();
  ASSERT_TRUE(doll.IsInitialized());
  EXPECT_TRUE(doll.skeletonGraphic.Get()->enabled());
  EXPECT_TRUE(doll.skeletonGraphic.Get()->IsValid());
  ASSERT_TRUE(pet.IsInitialized());
  EXPECT_TRUE(pet.skeletonGraphic.Get()->enabled());
  EXPECT_TRUE(pet.skeletonGraphic.Get()->IsValid());
  // The pet plays its idle loop in the colours of her catalogue entry.
  ASSERT_NE(pet.skeletonGraphic.Get()->AnimationState(), nullptr);
  ASSERT_NE(pet.skeletonGraphic.Get()->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(pet.skeletonGraphic.Get()->AnimationState()->GetCurrent(0)->AnimationName(), Pet::IdleAnim);
  EXPECT_EQ(pet.pet.Get()->GetActiveItemColors().size(), Pets().GetPetColors(pets.front()).size());
  engine::SkeletonGraphic* animation = category.SkeletonGraphic();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->enabled());
  EXPECT_FALSE(animation->raycastTarget);
  ASSERT_NE(animation->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_TRUE(animation->AnimationState()->GetCurrent(0)->Loop());
  // The animation's template was taken apart once its skeleton was copied.
  EXPECT_EQ(game.Engine().scene().FindObjectsOfType<CategoryAnimationSpine>().size(), 0u);

  game.RunFrames(60);
  const GoldenResult golden = goldens_.Check("preview-widget-live", *game.Frame());
  EXPECT_TRUE(golden.ok) << golden.message;

  widget.Release();
  EXPECT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  EXPECT_FALSE(doll.IsInitialized());
  EXPECT_FALSE(pet.IsInitialized());
  EXPECT_FALSE(pet.skeletonGraphic.Get()->enabled());
  EXPECT_EQ(pet.skeletonGraphic.Get()->skeletonData, nullptr);
  EXPECT_EQ(category.SkeletonGraphic(), nullptr);
  game.RunFrames(2);
  EXPECT_EQ(Skeleton(widget, "CategoryUIPlaceholder/CategorySpine"), nullptr) << "its UI skeleton is gone";
}

TEST_F(PreviewWidgetE2eTest, APetOrAnimationTheCataloguesCannotGiveFallsBackToThePicture) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  const int pet = Pets().GetAvailablePets().front();
  ASSERT_FALSE(Animations().GetPreviewIcons().empty());
  const int animation = Animations().GetPreviewIcons().front().ID();
  struct Case {
    int pet, animation;
    const char* line;
  };
  // Pet 999 has no bundle; animation 999 is in no list.
  const Case cases[] = {
      {999, animation, "fail loading doll, fallback: False + False + False"},
      {pet, 999, "fail loading doll, fallback: True + True + False"},
      {-1, animation, nullptr},
  };
  DollPreviewImageAndSpine& widget = PlaceWidget(game);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pet) + " / " + std::to_string(c.animation));
    log_.Clear();
    ASSERT_TRUE(Load(game, widget, Record(game, c.pet, c.animation)));
    if (c.line == nullptr) {
      EXPECT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine) << Logged();
      continue;
    }
    EXPECT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageOnly);
    EXPECT_TRUE(log_.Contains(c.line)) << Logged();
    EXPECT_TRUE(widget.imageDollPreview.Get()->enabled());
    EXPECT_FALSE(
        widget.dollUIPlaceholder.Get()->gameObject().GetComponent<DollUIPlaceholder>()->IsInitialized())
        << "a fallback releases the layers that were built";
  }
}

}  // namespace
}  // namespace game::e2e

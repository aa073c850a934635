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
#include "menu/preview/SpineScaler.h"
#include "scene/PhotoPreviewWidget.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/SampleDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// The launch draws its frames at this size, and the golden picture is compared with such a frame,
// so a new size calls for a new golden.
constexpr int kWidth = 540, kHeight = 960;

// The tests share one route: launch the game and wait for the menu to rest, put a widget on the
// canvas with PlaceWidget, describe a doll with Record, drive the widget through Load, then read
// its layers, its LoadingStatus and the captured log. The launch has to come first, because the
// helpers find the canvas, the managers and the front doll in the running game.
class PreviewWidgetE2eTest : public SampleDeviceTest {
 protected:
  PreviewWidgetE2eTest()
      : SampleDeviceTest("preview-e2e"),
        goldens_(GoldenImages::FromEnvironment(DOLLSALON_GOLDEN_DIR, DOLLSALON_TEST_OUTPUT_DIR "/goldens")) {
    // The fallback test looks for its messages in the captured log, so debug logging is on while a
    // test runs. The switch is static, so the destructor turns it off again for whatever runs next
    // in the process.
    DebugLog::SetEnable(true);
  }
  ~PreviewWidgetE2eTest() override { DebugLog::SetEnable(false); }

  // Both managers are looked up on the event bus and dereferenced at once, so these two helpers
  // may be called only when a launch has its managers subscribed.
  static IPetsManager& Pets() { return *EventBus::GetSubscribers<IPetsManager>().FirstOrDefault(); }
  static ICategoryAnimationManager& Animations() {
    return *EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault();
  }

  /// A widget over a plain sheet on the main menu's canvas, so nothing of the carousel shows through.
  DollPreviewImageAndSpine& PlaceWidget(GameLaunch& game, engine::Vec2 size = {800, 800}) {
    engine::GameObject* canvas = game.Engine().scene().Find("MainMenu/MainMenuCanvas");
    EXPECT_NE(canvas, nullptr);
    engine::GameObject& sheet = game.Engine().scene().CreateGameObject("Sheet", &canvas->transform());
    auto& rect = sheet.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the sheet over the whole canvas,
    // whatever its size. Together with the opaque colour this keeps the moving menu out of the
    // golden picture.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    sheet.AddComponent<engine::Image>().color = {0.97f, 0.92f, 0.96f, 1};
    return MakeDollPreviewWidget(sheet, {0, 0}, size);
  }
  /// The record of a doll (the carousel's front one unless named) with a pet and a category animation
  /// (none for -1), and a small picture.
  Data::DollPreviewWithDollData Record(GameLaunch& game, int petId, int animationId, std::string name = {}) {
    Data::DollPreviewWithDollData preview;
    preview.Texture = engine::Texture::Create(32, 32, {120, 160, 240, 255}, "preview");
    // An empty name means the doll now at the front of the carousel, which is why the tests wait
    // for the menu to rest before they ask for a record.
    if (name.empty()) {
      name = game.Scene().mainMenu->dollsStateController()->createdDollsController().MainDoll()->uniqueName();
    }
    DollData doll(name);
    // The pet id is written even when it is -1, the value for no pet, while a negative animation
    // id leaves the category unset.
    doll.PetData().SetPetId(petId);
    if (animationId >= 0) doll.SetCatogorySettings(Category::animation, animationId);
    preview.DollData = doll;
    return preview;
  }
  // True means only that the task ended without an exception within the run's limit. A fallback to
  // the picture also returns true, so callers must check LoadingStatus as well.
  static bool Load(GameLaunch& game, DollPreviewImageAndSpine& widget,
                   const Data::DollPreviewWithDollData& record) {
    // Freeing comes before the new load, so one widget can be loaded again and again, as the loops
    // in the tests below do.
    widget.EnableLoadingEffectAndFreePrevResources();
    engine::Task<void> shown = widget.InitAndDisableLoaddingEffect(record);
    // The task moves on as the game runs its frames, so it is polled instead of waited on. Its
    // fault is asked for only once it has completed.
    return game.RunUntil([&] { return shown.IsCompleted(); }) && !shown.IsFaulted();
  }
  // The layer is a path below the widget. Null comes back both when no such child exists and when
  // the child has no SkeletonGraphic.
  static engine::SkeletonGraphic* Skeleton(DollPreviewImageAndSpine& widget, const char* layer) {
    engine::GameObject* object = widget.gameObject().transform().Find(layer) != nullptr
                                     ? &widget.gameObject().transform().Find(layer)->gameObject()
                                     : nullptr;
    return object != nullptr ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
  }

  /// The doll in her pose as drawn, in the widget's own space: inside the frame and most of its height.
  static void ExpectStandsWholeInHerFrame(DollPreviewImageAndSpine& widget, engine::SkeletonGraphic& doll) {
    // A failed ASSERT here leaves only this helper; the calling test is marked as failed but goes
    // on.
    ASSERT_NE(doll.Skeleton(), nullptr);
    const std::optional<engine::Rect> pose = doll.Skeleton()->Bounds();
    ASSERT_TRUE(pose.has_value());
    const engine::Transform& frame = widget.transform();
    const engine::Rect room = widget.gameObject().GetComponent<engine::RectTransform>()->rect();
    // Starting from reversed extremes lets the first corner replace both values, with no special
    // case for it.
    engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    // All four corners are taken, since a rotation on the way would let two opposite ones miss the
    // true extent.
    for (engine::Vec2 corner : {pose->min(), pose->max(), engine::Vec2{pose->xMin(), pose->yMax()},
                                engine::Vec2{pose->xMax(), pose->yMin()}}) {
      // Each corner goes from the skeleton's space to the world and back into the widget's space,
      // where it can be compared with the widget's own rectangle at any scale of the canvas.
      const engine::Vec3 at =
          frame.InverseTransformPoint(doll.transform().TransformPoint({corner.x, corner.y, 0}));
      low = {std::min(low.x, at.x), std::min(low.y, at.y)};
      high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    EXPECT_GE(low.x, room.xMin());
    EXPECT_LE(high.x, room.xMax());
    EXPECT_GE(low.y, room.yMin()) << "her feet are inside the frame";
    EXPECT_LE(high.y, room.yMax()) << "her head is inside the frame";
    // Without a lower limit a doll shrunk to a dot would pass the four checks above. In a frame
    // 340 high she must measure at least 272.
    EXPECT_GE(high.y - low.y, room.height * 0.8f) << "she fills most of its height";
  }

  // Joins the lines captured since the last Clear, to explain a failed check.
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
  // Both lists are checked before front() is called on them, which is undefined on an empty
  // vector.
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
  // Track 0 has no entry when nothing plays on it, so the entry is checked before its name is
  // read.
  ASSERT_NE(pet.skeletonGraphic.Get()->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(pet.skeletonGraphic.Get()->AnimationState()->GetCurrent(0)->AnimationName(), Pet::IdleAnim);
  // Only the number of colours is compared, not the colours themselves.
  EXPECT_EQ(pet.pet.Get()->GetActiveItemColors().size(), Pets().GetPetColors(pets.front()).size());
  engine::SkeletonGraphic* animation = category.SkeletonGraphic();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->enabled());
  EXPECT_FALSE(animation->raycastTarget);
  ASSERT_NE(animation->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_TRUE(animation->AnimationState()->GetCurrent(0)->Loop());
  // The animation's template was taken apart once its skeleton was copied.
  EXPECT_EQ(game.Engine().scene().FindObjectsOfType<CategoryAnimationSpine>().size(), 0u);

  // Each live layer is sized by its scaler from the frame's height, and the three share one scale.
  const float frameHeight = widget.gameObject().GetComponent<engine::RectTransform>()->rect().height;
  for (engine::GameObject* layer : {&doll.gameObject(), &pet.gameObject(), &animation->gameObject()}) {
    SCOPED_TRACE(layer->name());
    const SpineScaler* scaler = layer->GetComponent<SpineScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FALSE(scaler->fitByWidth);
    const float expected = SpineScaler::ScaleFor(frameHeight, scaler->padding, scaler->designSize);
    // Rules out a zero scale, which could otherwise match a zero expectation and pass.
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(layer->transform().localScale().x, expected);
    EXPECT_FLOAT_EQ(layer->transform().localScale().y, expected);
    EXPECT_FALSE(layer->GetComponent<engine::SkeletonGraphic>()->fitToRect)
        << "the scaler sizes her, not a fit";
  }
  ExpectStandsWholeInHerFrame(widget, *doll.skeletonGraphic.Get());

  // The loops play on during these frames, so their number helps decide which pose the golden
  // shows.
  game.RunFrames(60);
  const GoldenResult golden = goldens_.Check("preview-widget-live", *game.Frame());
  EXPECT_TRUE(golden.ok) << golden.message;

  // A frame made smaller scales the live layers down with it at once.
  widget.gameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({500, 500});
  // No frame runs between the resize and these checks, so the resize itself has to update the
  // scales. 500 is the new frame height.
  for (engine::GameObject* layer : {&doll.gameObject(), &pet.gameObject(), &animation->gameObject()}) {
    SCOPED_TRACE(layer->name());
    const SpineScaler& scaler = *layer->GetComponent<SpineScaler>();
    EXPECT_FLOAT_EQ(layer->transform().localScale().y,
                    SpineScaler::ScaleFor(500, scaler.padding, scaler.designSize));
  }

  widget.Release();
  EXPECT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  // The placeholders outlive the release and only lose their contents, so the references taken
  // before it are still used here.
  EXPECT_FALSE(doll.IsInitialized());
  EXPECT_FALSE(pet.IsInitialized());
  EXPECT_FALSE(pet.skeletonGraphic.Get()->enabled());
  EXPECT_EQ(pet.skeletonGraphic.Get()->skeletonData, nullptr);
  EXPECT_EQ(category.SkeletonGraphic(), nullptr);
  // The category's reference is already null, but the object is looked up only after two more
  // frames, which give the scene time to drop it.
  game.RunFrames(2);
  EXPECT_EQ(Skeleton(widget, "CategoryUIPlaceholder/CategorySpine"), nullptr) << "its UI skeleton is gone";
}

TEST_F(PreviewWidgetE2eTest, EveryDollStandsWholeInAPedestalsNarrowFrame) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  // The names are copied out first, because the loop below runs many frames and needs only the
  // names to build its records.
  std::vector<std::string> names;
  for (IDollInMainMenu* doll : game.Scene().mainMenu->dollsStateController()->dollsList().DollsInMainMenu()) {
    names.push_back(doll->uniqueName());
  }
  ASSERT_GE(names.size(), 2u);
  DollPreviewImageAndSpine& widget = PlaceWidget(game, {240, 340});
  // Fetched once, since every load fills the same placeholder.
  auto& doll = *widget.dollUIPlaceholder.Get()->gameObject().GetComponent<DollUIPlaceholder>();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(game, widget, Record(game, -1, -1, name)));
    ASSERT_EQ(widget.LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine) << Logged();
    // Through her photo pose as it plays.
    for (int step = 0; step < 8; ++step) {
      game.RunFrames(12);
      ExpectStandsWholeInHerFrame(widget, *doll.skeletonGraphic.Get());
    }
  }
}

TEST_F(PreviewWidgetE2eTest, APetOrAnimationTheCataloguesCannotGiveFallsBackToThePicture) {
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntilSteady([&] { return game.MenuAtRest(); })) << game.StartupError();
  const int pet = Pets().GetAvailablePets().front();
  ASSERT_FALSE(Animations().GetPreviewIcons().empty());
  const int animation = Animations().GetPreviewIcons().front().ID();
  struct Case {
    int pet, animation;
    // The log text expected of a fallback, or null where the live doll is expected. With the
    // unknown animation only the last flag is False; with the unknown pet all three are, though
    // the animation is a valid one.
    const char* line;
  };
  // Pet 999 has no bundle; animation 999 is in no list.
  const Case cases[] = {
      {999, animation, "fail loading doll, fallback: False + False + False"},
      {pet, 999, "fail loading doll, fallback: True + True + False"},
      {-1, animation, nullptr},
  };
  DollPreviewImageAndSpine& widget = PlaceWidget(game);
  // The cases share one widget, so the last also shows that it comes alive again after two
  // fallbacks, and that having no pet does not count as a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pet) + " / " + std::to_string(c.animation));
    // Without this a line left by an earlier case could satisfy the check of a later one.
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

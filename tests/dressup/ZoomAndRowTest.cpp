// The zoom and the category row on a running engine: leaving the screen while zoomed (or while a zoom-out
// is still moving) gives the objects back to their own parents at once, and a page swap that starts while
// another one slides takes over, so only the page shown last records its category.

#include <gtest/gtest.h>

#include "dressup/screen/MiddleButtonsController.h"
#include "dressup/screen/ZoomController.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

class ZoomAndRowTest : public ::testing::Test {
 protected:
  ZoomAndRowTest() { EventBus::ResetForTests(); }
  ~ZoomAndRowTest() override { EventBus::ResetForTests(); }
  // Steps are a sixtieth of a second, so 80 frames stand for about 1.3 s of movement.
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = false, .silentAudio = true}};
  // Refers to the scene inside the engine, so it has to be declared after it.
  engine::Scene& scene = engine.scene();
};

TEST_F(ZoomAndRowTest, LeavingWhileZoomedOrWhileTheZoomOutMovesPutsTheObjectsBackAtOnce) {
  engine::GameObject& root = scene.CreateGameObject("screen");
  // Doll, background and pet hang under three different parents, so an object given back to the
  // wrong one is noticed.
  engine::GameObject& dollParent = scene.CreateGameObject("holder", &root.transform());
  engine::GameObject& doll = scene.CreateGameObject("doll", &dollParent.transform());
  engine::GameObject& background = scene.CreateGameObject("background", &root.transform());
  engine::GameObject& petParent = scene.CreateGameObject("petParent", &root.transform());
  engine::GameObject& pet = scene.CreateGameObject("pet", &petParent.transform());
  // The holders stand at the origin, so this is also her world height, compared after leaving.
  doll.transform().SetLocalPosition({0, -3, 0});
  ZoomController& zoom = scene.CreateGameObject("zoom", &root.transform()).AddComponent<ZoomController>();
  zoom.Pet = &pet;
  zoom.InitZoomableObjects({&doll, &background});
  zoom.OnChangeScreen(true).Forget();

  // The same objects go through both rounds, so the second also shows that the first left nothing
  // behind.
  for (bool midZoomOut : {false, true}) {
    SCOPED_TRACE(midZoomOut ? "while the zoom-out moves" : "zoomed in");
    zoom.OnCategoryButtonClick(true);
    // Long enough for the zoom-in to end, which the next line confirms. While zoomed, the objects
    // are children of the zoom object and scale with it.
    RunFrames(80);
    ASSERT_TRUE(zoom.IsZoomed() && !zoom.IsScaledNow());
    ASSERT_EQ(doll.transform().parent(), &zoom.transform());
    ASSERT_EQ(pet.transform().parent(), &zoom.transform());
    if (midZoomOut) {
      zoom.OnCategoryButtonClick(false);
      // Stops partway: the objects are still moving when the screen is left.
      RunFrames(20);
      ASSERT_TRUE(zoom.IsScaledNow());
    }
    zoom.OnChangeScreen(false).Forget();
    // No frame runs between leaving and these checks, so the parents, scale and place must be
    // restored within the call itself.
    EXPECT_EQ(doll.transform().parent(), &dollParent.transform());
    EXPECT_EQ(background.transform().parent(), &root.transform());
    EXPECT_EQ(pet.transform().parent(), &petParent.transform());
    EXPECT_FLOAT_EQ(zoom.transform().localScale().x, 1.0f);
    EXPECT_NEAR(doll.transform().position().y, -3.0f, 1e-4f) << "back at her own size and place";
    // Gives a zoom-out that was not really stopped the time to finish and show itself.
    RunFrames(80);
    EXPECT_EQ(doll.transform().parent(), &dollParent.transform())
        << "the stopped zoom-out does not move her again";
    // A plain category after leaving does not zoom out again.
    zoom.OnCategoryButtonClick(false);
    RunFrames(5);
    EXPECT_FALSE(zoom.IsScaledNow());
    // Shows the screen again, so the next round can zoom in as the first did.
    zoom.OnChangeScreen(true).Forget();
  }
}

TEST_F(ZoomAndRowTest, ASwapThatStartsWhileAnotherSlidesTakesOverAndOnlyItsPageRecordsACategory) {
  engine::GameObject& row = scene.CreateGameObject("row");
  // The controller gets its buttons as templates; the ones checked below come from its own list.
  engine::GameObject& buttonTemplate = scene.CreateTemplate("button");
  auto& sprite = buttonTemplate.AddComponent<engine::SpriteRenderer>();
  auto& button = buttonTemplate.AddComponent<MiddleButton>();
  button.SpriteRenderer = &sprite;
  engine::GameObject& leftTemplate = scene.CreateTemplate("left");
  auto& left = leftTemplate.AddComponent<LeftBtn>();
  engine::GameObject& rightTemplate = scene.CreateTemplate("right");
  auto& right = rightTemplate.AddComponent<RightBtn>();

  MiddleButtonsControllerData data;
  data.parent = &row;
  data.middleButton = &button;
  data.leftRightButtonHandlerData.leftBtn = &left;
  data.leftRightButtonHandlerData.rightBtn = &right;
  // Half a second is 30 frames here, which the frame counts below rely on.
  data.timeSwitchingCategories = 0.5f;
  std::vector<CategoryEntry> entries;
  // Page 1 holds two categories and page 2 only one, so moving to page 2 leaves a button to spare.
  for (auto [category, page] : std::vector<std::pair<Category, int>>{{Category::pet, 0},
                                                                     {Category::hair, 1},
                                                                     {Category::eye, 1},
                                                                     {Category::dress, 2},
                                                                     {Category::animation, 3}}) {
    CategoryEntry e;
    e.entry.category = category;
    e.entry.onWhichScreen = page;
    entries.push_back(e);
  }
  auto controller = std::make_shared<MiddleButtonsController>(entries, 4, data);
  EventBus::Subscribe(controller.get());
  controller->SetStartSettings(Category::pet);
  // Page 0 is shown to its end first, so that recording a category is known to work before a swap
  // is interrupted.
  controller->OnSwapScreen(0);
  RunFrames(60);
  ASSERT_TRUE(controller->CurrentSwap().IsCompleted());
  EXPECT_EQ(controller->ActiveCategories().at(0), Category::pet);

  controller->OnSwapScreen(1);
  // Ten frames are about 0.17 s of the 0.5 s slide, so page 1 is still moving when page 2 is asked
  // for.
  RunFrames(10);
  controller->OnSwapScreen(2);
  // Two seconds would be enough for both slides, so a first swap left running would have recorded
  // page 1 by now.
  RunFrames(120);
  EXPECT_EQ(controller->CurrentIndex(), 2);
  EXPECT_EQ(controller->ActiveCategories().at(2), Category::dress);
  EXPECT_FALSE(controller->ActiveCategories().contains(1)) << "the page that was never shown records nothing";
  EXPECT_EQ(controller->Buttons()[0]->Category(), Category::dress);
  // The spare button is kept but switched off, not removed from the list.
  EXPECT_FALSE(controller->Buttons()[1]->gameObject().activeSelf());
  controller->OnMainMenuClick();
  // The bus was given a raw pointer, so the controller must leave it before the last shared
  // pointer goes.
  EventBus::Unsubscribe(controller.get());
}

}  // namespace
}  // namespace game

/*
 * Draws a skeleton inside a UI rectangle and checks pixels of the rendered frame. The fixture
 * connects a headless device, the render system and the UI renderer to one scene, with a 200 x 200
 * canvas as the parent of the graphics. Time moves through the frame loop and drawing happens in
 * RenderFrame, so a test first steps the loop and then reads the picture. The checks rest on the
 * fit: the setup pose is scaled into the rectangle, and animation then moves within that scale.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/skeleton/RenderFixture.h"

namespace engine {
namespace {

/// A 40 x 20 skeleton: a red box on the left half and a blue one on the right; "slide" moves the
/// root 20 units right over one second.
std::shared_ptr<const SkeletonData> TwoBoxes() {
  SkeletonBuilder b;
  b.AddBone("root");
  b.AddSlot("left", "root", Color::White(), "red");
  RegionAttachment red;
  red.name = "red";
  red.x = -10;
  red.width = 20;
  red.height = 20;
  b.AddRegion("left", red);
  b.AddSlot("right", "root", Color::White(), "blue");
  // The copy keeps the size of 20 x 20, so only the name and the side differ. No region is set on
  // either, and the atlas sprite of the same name is drawn.
  RegionAttachment blue = red;
  blue.name = "blue";
  blue.x = 10;
  b.AddRegion("right", blue);
  b.AddAnimation("slide", 1.0f).Translate("root", {{0, 0, 0}, {1, 20, 0}});
  auto result = b.Build();
  EXPECT_TRUE(result) << result.error;
  return result.data;
}

class SkeletonGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the render system takes the device by reference and the UI renderer takes
    // the render system, so each must exist before the next is made.
    device = RenderDevice::CreateHeadless(200, 200);
    ASSERT_TRUE(device);
    renderSystem = std::make_unique<RenderSystem>(scene, *device);
    ui = std::make_unique<UiRenderer>(scene, *renderSystem);
    SkeletonAnimationSystem::Register(loop);
    GameObject& root = scene.CreateGameObject("Canvas");
    canvasRect = &root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    // Gives the canvas its 200 x 200 layout before any child is placed, as the centred anchors are
    // worked out from the parent's size.
    ui->UpdateCanvases(200, 200);
  }
  void TearDown() override {
    // The scene's objects go first, while the UI renderer and the render system they were drawn
    // with still exist.
    scene.Clear();
    ui.reset();
  }
  /// A 160 x 80 rectangle centred on the 200 x 200 screen, holding the skeleton.
  SkeletonGraphic& Make() {
    GameObject& go = scene.CreateGameObject("Doll", &canvasRect->transform());
    auto& rt = go.AddComponent<RectTransform>();
    // Both anchors sit at the parent's centre, so the size delta is the full size: 160 x 80 covers
    // x 20 to 180 and y 60 to 140.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({160, 80});
    auto& g = go.AddComponent<SkeletonGraphic>();
    g.SetSkeletonData(TwoBoxes(), test::MakeColourAtlas());
    return g;
  }
  std::shared_ptr<Texture> Frame() {
    renderSystem->RenderFrame();
    return device->ReadPixels();
  }

  Scene scene;
  FrameLoop loop{scene};
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderSystem> renderSystem;
  std::unique_ptr<UiRenderer> ui;
  RectTransform* canvasRect = nullptr;
};

TEST_F(SkeletonGraphicTest, TheSetupPoseIsFittedIntoTheRectangle) {
  Make();
  auto frame = Frame();
  // 40 x 20 scaled by 4 into 160 x 80: red fills x 20..100, blue x 100..180, y 60..140.
  EXPECT_TRUE(NearColor(frame->GetPixel32(40, 100), test::kRed));
  EXPECT_TRUE(NearColor(frame->GetPixel32(160, 100), test::kBlue));
  // Background is recognised by comparing with a pixel known to be empty, so the test does not
  // depend on the clear colour.
  EXPECT_EQ(frame->GetPixel32(100, 150), frame->GetPixel32(100, 190));  // above the boxes: background
  EXPECT_EQ(frame->GetPixel32(10, 100), frame->GetPixel32(100, 190));
}

TEST_F(SkeletonGraphicTest, AnimationMovesItInsideTheSameFitAndEventsComeFromTheFrame) {
  SkeletonGraphic& g = Make();
  int completes = 0;
  AnimationListener listener;
  listener.complete = [&](TrackEntry&) { ++completes; };
  // The looping animation has to be chosen before the loop runs; from then on every tick steps it.
  g.SetLoopingAnimation("slide");
  g.AnimationState()->AddListener(listener);
  loop.Run(30, 1.0 / 60);  // half a second: the root has slid 10 units, 40 pixels
  auto frame = Frame();
  EXPECT_EQ(frame->GetPixel32(40, 100), frame->GetPixel32(100, 190));  // the red box has left x 40
  // At 4 pixels per unit the red box now covers 60 to 140 and the blue one starts at 140. Blue at
  // 190 lies outside the rectangle, which ends at 180, so the moved pose is neither fitted again
  // nor clipped there.
  EXPECT_TRUE(NearColor(frame->GetPixel32(80, 100), test::kRed));
  EXPECT_TRUE(NearColor(frame->GetPixel32(190, 100), test::kBlue));
  // 65 frames of a sixtieth are about 1.08 s, just past the end of the first loop and far from the
  // second, so exactly one completion is due.
  loop.Run(35, 1.0 / 60);
  EXPECT_EQ(completes, 1);
}

TEST_F(SkeletonGraphicTest, ACloneBuildsItsOwnRuntimeAndHiddenObjectsDrawNothing) {
  SkeletonGraphic& g = Make();
  SkeletonGraphic& copy = scene.Instantiate(g, &canvasRect->transform());
  EXPECT_TRUE(copy.IsValid());
  EXPECT_NE(copy.Skeleton(), g.Skeleton());
  // Both graphics cover the same rectangle, so both have to be hidden before the background can
  // show.
  g.gameObject().SetActive(false);
  copy.gameObject().SetActive(false);
  auto frame = Frame();
  EXPECT_EQ(frame->GetPixel32(40, 100), frame->GetPixel32(100, 190));
}

}  // namespace
}  // namespace engine

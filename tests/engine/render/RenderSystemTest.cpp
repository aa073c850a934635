/*
 * Renders small scenes of cameras and sprites on a headless device and checks what ends up on the
 * screen. The helpers add a camera or a sprite to the scene, and Frame renders it and reads the
 * pixels back. The tests cover culling, sorting, clearing, the order of passes, off-screen
 * pictures and conversions between screen and world. With a 100-pixel screen showing 10 world
 * units, one unit is 10 pixels, and most sampled positions follow from that.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGrey{40, 40, 40, 255};

// A 100 x 100 screen; the camera sees 10 x 10 world units around its position.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateHeadless(100, 100);
    ASSERT_TRUE(device);
    system = std::make_unique<RenderSystem>(scene, *device);
  }
  // Depth decides the order in which cameras draw, lowest first.
  Camera& MakeCamera(Vec3 position, Color background, float depth = 0) {
    GameObject& go = scene.CreateGameObject("camera");
    go.transform().SetLocalPosition(position);
    Camera& c = go.AddComponent<Camera>();
    c.backgroundColor = background;
    c.depth = depth;
    return c;
  }
  // The 20 x 20 texture at 10 pixels per unit makes a sprite 2 x 2 units large, which is 20 x 20
  // pixels on the test screen, centred on the position given.
  SpriteRenderer& MakeSprite(Vec3 position, Color32 colour, int order = 0) {
    GameObject& go = scene.CreateGameObject("sprite");
    go.transform().SetLocalPosition(position);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Create(Texture::Create(20, 20, colour), {}, {0.5f, 0.5f}, 10.0f);
    r.sortingOrder = order;
    return r;
  }
  // Renders anew on every call, so a test can change the scene and call it again to see the
  // effect.
  std::shared_ptr<Texture> Frame() {
    system->RenderFrame();
    return device->ReadPixels();
  }

  // Members are destroyed in reverse order, so the system goes before the device and the scene it
  // was built on. Keep them declared in this order.
  Scene scene;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderSystem> system;
};

TEST_F(RenderSystemTest, CameraDrawsSpritesAtTheirWorldPlaceOverItsBackground) {
  MakeCamera({0, 0, -10}, kGrey.ToColor());
  MakeSprite({2, 0, 0}, kRed);
  auto frame = Frame();
  // The view is centred on pixel 50, so x = 2 lands on 50 + 2 * 10 = 70 and the sprite covers
  // about 60 to 80. Pixel 30 is therefore still background.
  EXPECT_TRUE(NearColor(AtTarget(*frame, 70, 50), kRed));  // world x 2 is target x 70
  EXPECT_TRUE(NearColor(AtTarget(*frame, 30, 50), kGrey));
}

TEST_F(RenderSystemTest, DisabledCameraAndRendererDrawNothing) {
  Camera& camera = MakeCamera({0, 0, -10}, kGrey.ToColor());
  SpriteRenderer& sprite = MakeSprite({0, 0, 0}, kRed);
  sprite.SetEnabled(false);
  // The camera is still on and clears to its grey even though nothing is left to draw.
  EXPECT_TRUE(NearColor(AtTarget(*Frame(), 50, 50), kGrey));
  sprite.SetEnabled(true);
  camera.SetEnabled(false);
  // With no camera enabled only the screen clear remains, which is black here.
  EXPECT_TRUE(NearColor(AtTarget(*Frame(), 50, 50), Color32{0, 0, 0, 255}));
}

TEST_F(RenderSystemTest, EachScreenCameraSeesOnlyWhatIsInFrontOfIt) {
  // Two screens side by side, as the game lays them out; only the live one's camera is on.
  Camera& left = MakeCamera({0, 0, -10}, kGrey.ToColor());
  // The view is 10 units wide, so this camera sees x from 95 to 105 and the sprite at 0 is far
  // outside it.
  Camera& right = MakeCamera({100, 0, -10}, kGrey.ToColor());
  MakeSprite({0, 0, 0}, kRed);
  MakeSprite({100, 0, 0}, kBlue);
  right.SetEnabled(false);
  EXPECT_TRUE(NearColor(AtTarget(*Frame(), 50, 50), kRed));
  left.SetEnabled(false);
  right.SetEnabled(true);
  EXPECT_TRUE(NearColor(AtTarget(*Frame(), 50, 50), kBlue));
  EXPECT_EQ(system->lastFrameQuadCount(), 1u);  // the other screen's sprite was culled
}

TEST_F(RenderSystemTest, HigherSortingOrderDrawsOnTop) {
  MakeCamera({0, 0, -10}, kGrey.ToColor());
  // The blue sprite is created first but has the higher order. If creation order decided, red
  // would cover it.
  MakeSprite({0, 0, 0}, kBlue, 5);
  MakeSprite({0, 0, 0}, kRed, 1);
  EXPECT_TRUE(NearColor(AtTarget(*Frame(), 50, 50), kBlue));
}

TEST_F(RenderSystemTest, OffScreenPictureIsTransparentWhereNothingIsDrawn) {
  Camera& camera = MakeCamera({0, 0, -10}, kGrey.ToColor());
  MakeSprite({0, 0, 0}, kRed);
  // The camera's grey background must not appear here. Ten units over 64 pixels make the sprite
  // about 13 pixels wide around the centre, so pixel (2, 2) is untouched and has to have alpha 0.
  auto picture = system->RenderCameraToTexture(camera, 64, 64);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 64);
  EXPECT_EQ(picture->GetPixel32(2, 2).a, 0);
  EXPECT_TRUE(NearColor(picture->GetPixel32(32, 32), kRed));
  EXPECT_EQ(camera.pixelWidth(), 1080);  // the camera's own size is restored
}

// The screen clear is left out when the first camera clears anyway; what shows where nothing is drawn
// must stay the same: the first camera's colour when it clears, the screen's colour otherwise, and a
// later camera's clear over everything drawn before it.
TEST_F(RenderSystemTest, WhatShowsWhereNothingIsDrawnFollowsTheClears) {
  // The cameras are given by their clear flags alone; position, colour and depth are filled in by
  // the loop below.
  struct Case {
    const char* name;
    std::vector<CameraClearFlags> cameras;  // in depth order
    Color32 expected;
  };
  constexpr Color32 kScreen{0, 90, 0, 255};
  const Color32 kCamera0{40, 40, 40, 255}, kCamera1{200, 10, 10, 255};
  const std::vector<Case> cases = {
      {"no camera", {}, kScreen},
      {"first clears", {CameraClearFlags::SolidColor}, kCamera0},
      {"first keeps", {CameraClearFlags::Nothing}, kScreen},
      {"second clears over the first", {CameraClearFlags::SolidColor, CameraClearFlags::SolidColor}, kCamera1},
      {"only the second clears", {CameraClearFlags::Nothing, CameraClearFlags::SolidColor}, kCamera1},
      {"the second keeps the first's", {CameraClearFlags::SolidColor, CameraClearFlags::Nothing}, kCamera0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene and system of its own keep the cameras of one case out of the next. The device is
    // shared, so pixels do carry over.
    Scene local;
    RenderSystem localSystem(local, *device);
    localSystem.screenClearColor = kScreen.ToColor();
    device->Clear(Color(1, 1, 1, 1));  // last frame's pixels must not survive either way
    for (size_t i = 0; i < c.cameras.size(); ++i) {
      GameObject& go = local.CreateGameObject("camera");
      go.transform().SetLocalPosition({0, 0, -10});
      Camera& camera = go.AddComponent<Camera>();
      camera.backgroundColor = (i == 0 ? kCamera0 : kCamera1).ToColor();
      // The index serves as depth, which makes the order of the list the order of drawing.
      camera.depth = static_cast<float>(i);
      camera.clearFlags = c.cameras[i];
    }
    localSystem.RenderFrame();
    auto frame = device->ReadPixels();
    EXPECT_TRUE(NearColor(AtTarget(*frame, 50, 50), c.expected));
    // The bottom-left corner is checked as well as the centre, so a clear that reaches only part
    // of the screen is noticed.
    EXPECT_TRUE(NearColor(AtTarget(*frame, 0, 99), c.expected));
  }
}

TEST_F(RenderSystemTest, PassesRunAfterTheirCameraAndOverlaysLast) {
  // The camera with depth 1 is created first and the overlay is registered before the camera pass.
  // The expected order can then come only from depth and the kind of pass, not from the order of
  // these calls.
  MakeCamera({0, 0, -10}, kGrey.ToColor(), 1);
  MakeCamera({0, 0, -10}, kGrey.ToColor(), 0);
  std::vector<std::string> order;
  system->AddOverlayPass([&](RenderDevice&) { order.push_back("overlay"); });
  system->AddCameraPass([&](RenderDevice&, Camera& c) { order.push_back("camera" + std::to_string(int(c.depth))); });
  system->RenderFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"camera0", "camera1", "overlay"}));
}

TEST_F(RenderSystemTest, CameraConvertsBetweenScreenAndWorld) {
  Camera& camera = MakeCamera({3, 4, -10}, kGrey.ToColor());
  camera.SetPixelSize(100, 100);
  // The camera stands at (3, 4) and pixel 50 is its centre: x is 3 + 25 / 10 = 5.5 and y is 4 - 25
  // / 10 = 1.5. Screen y grows upwards here, unlike the rows AtTarget counts.
  const Vec3 world = camera.ScreenToWorldPoint(Vec2{75, 25});
  EXPECT_NEAR(world.x, 5.5f, 1e-4f);
  EXPECT_NEAR(world.y, 1.5f, 1e-4f);
  const Vec3 screen = camera.WorldToScreenPoint({5.5f, 1.5f, 0});
  EXPECT_NEAR(screen.x, 75, 1e-3f);
  EXPECT_NEAR(screen.y, 25, 1e-3f);
}

TEST_F(RenderSystemTest, SpriteBoundsFollowTheTransform) {
  SpriteRenderer& r = MakeSprite({1, 2, 0}, kRed);
  // Doubling x makes the 2-unit sprite 4 wide, so around x = 1 it reaches from -1 to 3. The height
  // stays 2, which puts the top at 2 + 1 = 3.
  r.transform().SetLocalScale({2, 1, 1});
  const auto b = r.GetBounds();
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->min().x, -1, 1e-4f);
  EXPECT_NEAR(b->max().x, 3, 1e-4f);
  EXPECT_NEAR(b->max().y, 3, 1e-4f);
}

}  // namespace
}  // namespace engine

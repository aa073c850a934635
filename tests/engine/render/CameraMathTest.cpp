/*
 * Checks an orthographic camera's conversions between world, screen and target pixels against
 * numbers worked out by hand. The tests share one portrait camera placed away from the origin, so
 * a dropped translation would show. Screen y counts up from the bottom edge and target pixel y
 * counts down from the top.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

CameraMath Portrait() {
  CameraMath camera;
  camera.orthographicSize = 9.6f;  // 100 screen pixels per unit at 1920 high
  camera.position = {2, 1, -10};
  camera.pixelWidth = 1080;
  camera.pixelHeight = 1920;
  return camera;
}

TEST(CameraMath, DerivedValues) {
  const CameraMath camera = Portrait();
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 100.0f);
  const Rect view = camera.ViewRect();
  EXPECT_NEAR(view.x, 2 - 5.4f, 1e-4f);
  EXPECT_NEAR(view.y, 1 - 9.6f, 1e-4f);
  EXPECT_NEAR(view.width, 10.8f, 1e-4f);
  EXPECT_NEAR(view.height, 19.2f, 1e-4f);
}

TEST(CameraMath, WorldToScreenHasABottomLeftOriginAndRoundTrips) {
  const CameraMath camera = Portrait();
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // Screen z is the distance from the camera's z of -10. In the last case x = 540 + (3 - 2) * 100
  // = 640, y = 960 + (0.5 - 1) * 100 = 910 and z = -2 + 10 = 8.
  for (const Case& c : {Case{{2, 1, 0}, {540, 960, 10}}, Case{{2 - 5.4f, 1 - 9.6f, 0}, {0, 0, 10}},
                        Case{{2 + 5.4f, 1 + 9.6f, 5}, {1080, 1920, 15}}, Case{{3, 0.5f, -2}, {640, 910, 8}}}) {
    const Vec3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    const Vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
  }
}

TEST(CameraMath, TargetPixelsAreFlippedOnce) {
  const CameraMath camera = Portrait();
  const Vec2 top = camera.WorldToTargetPixel({2, 1 + 9.6f, 0});
  EXPECT_NEAR(top.x, 540, 1e-2f);
  EXPECT_NEAR(top.y, 0, 1e-2f);
  // 0.6 units above the bottom edge is 60 pixels up, hence 1920 - 60 from the top.
  const Vec2 low = camera.WorldToTargetPixel({2, 1 - 9.0f, 0});
  EXPECT_NEAR(low.y, 1920 - 60, 1e-2f);
  EXPECT_EQ(camera.TargetPixelToScreen(camera.ScreenToTargetPixel({10, 20})), (Vec2{10, 20}));
}

TEST(CameraMath, RayOriginLiesOnTheNearPlane) {
  const CameraMath camera = Portrait();
  const Vec3 origin = camera.ScreenPointToRayOrigin({540, 960});
  EXPECT_NEAR(origin.x, 2, 1e-4f);
  EXPECT_NEAR(origin.y, 1, 1e-4f);
  EXPECT_NEAR(origin.z, -10 + camera.nearClipPlane, 1e-4f);
}

}  // namespace
}  // namespace engine

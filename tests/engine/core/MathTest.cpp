/*
 * Checks rotation, transform, bounds, colour and angle helpers against hand-worked values,
 * comparing vectors component by component within 1e-4 because rotated results are rarely exact in
 * float.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Mat4, ZRotationTurnsCounterClockwiseInTheScreenPlane) {
  ExpectNear(Mat4::RotateEuler({0, 0, 90}).MultiplyPoint({1, 0, 0}), {0, 1, 0});
}

TEST(Mat4, YRotationOf180MirrorsX) {
  ExpectNear(Mat4::RotateEuler({0, 180, 0}).MultiplyPoint({1, 2, 0}), {-1, 2, 0});
}

TEST(Mat4, TrsAppliesScaleThenRotationThenTranslation) {
  // Scale gives (2, 0, 0), the 90 degree Z turn gives (0, 2, 0) and the translation gives (10, 2,
  // 0); any other order would land elsewhere.
  const Mat4 m = Mat4::TRS({10, 0, 0}, {0, 0, 90}, {2, 1, 1});
  ExpectNear(m.MultiplyPoint({1, 0, 0}), {10, 2, 0});
}

TEST(Mat4, InverseAffineUndoesTrs) {
  const Mat4 m = Mat4::TRS({3, -4, 5}, {10, 20, 30}, {2, 3, 0.5f});
  const Vec3 p{1.5f, -2, 7};
  ExpectNear(m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p)), p);
}

TEST(Bounds, EncapsulateGrowsToCoverBoth) {
  Bounds b = Bounds::MinMax({0, 0, 0}, {1, 1, 0});
  b.Encapsulate(Bounds::MinMax({-1, 0.5f, 0}, {0.5f, 3, 0}));
  ExpectNear(b.min(), {-1, 0, 0});
  ExpectNear(b.max(), {1, 3, 0});
}

TEST(Color32, RoundsToNearestByte) {
  // 0.5 * 255 = 127.5 goes up to 128, and 0.2 * 255 = 51.
  EXPECT_EQ(Color32::From({1, 0.5f, 0, 0.2f}), (Color32{255, 128, 0, 51}));
}

TEST(Repeat360, WrapsNegativeAndLargeAngles) {
  EXPECT_FLOAT_EQ(Repeat360(-90), 270);
  EXPECT_FLOAT_EQ(Repeat360(725), 5);
}

}  // namespace
}  // namespace engine

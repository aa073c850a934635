/*
 * Checks 2D collider shapes against points and bounds worked out by hand. A table row describes a
 * shape and the placement of its object; the tests build both in a fresh scene, then ask whether a
 * point lies inside or what world box surrounds the shape. Two further tests cover what a row
 * cannot express: a box sheared by its parent, and a shape whose object, parent or radius changes
 * after it was first queried.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"

namespace engine {
namespace {

// The defaults let a row leave out trailing parts: {{}, 45} is a turn of 45 degrees at the origin
// with scale one.
struct Placement {
  Vec3 position;
  float rotationZ = 0;
  Vec3 scale = Vec3::One();
};

// Sets local values, which equal the world values here because the table tests place objects
// without a parent.
void Place(GameObject& go, const Placement& p) {
  go.transform().SetLocalPosition(p.position);
  go.transform().SetLocalEulerAngles({0, 0, p.rotationZ});
  go.transform().SetLocalScale(p.scale);
}

enum class Shape { Box, Circle, CapsuleV, CapsuleH };

struct ShapeDesc {
  Shape shape;
  Vec2 size;  // box and capsule size; circle: x is the radius
  Vec2 offset;
};

// Adds the described collider to the object, which keeps it; the returned reference is for
// queries.
Collider2D& AddShape(GameObject& go, const ShapeDesc& desc) {
  switch (desc.shape) {
    case Shape::Box: {
      auto& c = go.AddComponent<BoxCollider2D>();
      c.SetSize(desc.size);
      c.SetOffset(desc.offset);
      return c;
    }
    case Shape::Circle: {
      auto& c = go.AddComponent<CircleCollider2D>();
      // The radius follows the larger of the x and y scales, so the circle stays round: radius 1
      // under scale (2, 0.5) becomes 2, which holds (0, 1.9) but not (1.5, 1.5) at distance 2.12.
      c.SetRadius(desc.size.x);
      c.SetOffset(desc.offset);
      return c;
    }
    case Shape::CapsuleV:
    case Shape::CapsuleH: {
      auto& c = go.AddComponent<CapsuleCollider2D>();
      // The size covers the whole capsule, caps included. Size (1, 3) upright means radius 0.5
      // with cap centres at y = 1 and -1, so (0.45, 1.45) is 0.64 from the upper centre and
      // outside. Scaling x by 2 gives radius 1 and centres at 0.5 and -0.5: (0.9, 0.9) is 0.98
      // away and inside, (0.9, 1.3) is 1.2 away and outside.
      c.SetSize(desc.size);
      c.SetOffset(desc.offset);
      c.SetDirection(desc.shape == Shape::CapsuleV ? CapsuleDirection2D::Vertical : CapsuleDirection2D::Horizontal);
      return c;
    }
  }
  // Reached only if the value is none of the listed shapes, since each case returns.
  throw std::logic_error("shape");
}

// Googletest accepts only letters, digits and underscores in parameter names, so "box edge counts"
// becomes "box_edge_counts". Names within one suite must still differ after this replacement.
std::string TestName(std::string n) {
  for (char& ch : n) {
    // The cast is needed because isalnum has undefined behaviour for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
}

struct PointCase {
  std::string name;
  ShapeDesc desc;
  Placement placement;
  Vec2 point;
  bool inside;
};

class ColliderOverlapPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ColliderOverlapPoint, MatchesTheShapeInTheWorld) {
  const PointCase& c = GetParam();
  Scene scene;
  GameObject& go = scene.CreateGameObject("shape");
  Place(go, c.placement);
  const Collider2D& collider = AddShape(go, c.desc);
  EXPECT_EQ(collider.OverlapPoint(c.point), c.inside) << c.name;
}

const Placement kAtOrigin{};

// Points sit close to the border so that a small error flips the answer. The 2 by 2 box turned 45
// degrees reaches 1.414 along x, so 1.35 is inside, while (0.9, 0.9) lies 1.27 out along a
// direction where the box now ends at 1. Offsets are scaled too: offset 1 under scale 2 puts the
// centre at 2, and the box spans 1 to 3. A point exactly on the edge counts as inside, yet a box
// of zero size holds not even its own centre.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderOverlapPoint,
    ::testing::Values(
        PointCase{"box centre", {Shape::Box, {2, 1}, {}}, kAtOrigin, {0, 0}, true},
        PointCase{"box beyond its half height", {Shape::Box, {2, 1}, {}}, kAtOrigin, {0, 0.6f}, false},
        PointCase{"box edge counts", {Shape::Box, {2, 1}, {}}, kAtOrigin, {1, 0.5f}, true},
        PointCase{"box offset moves it", {Shape::Box, {1, 1}, {3, 0}}, kAtOrigin, {3.4f, 0}, true},
        PointCase{"box offset leaves the origin", {Shape::Box, {1, 1}, {3, 0}}, kAtOrigin, {0, 0}, false},
        PointCase{"offset is scaled with the object", {Shape::Box, {1, 1}, {1, 0}}, {{}, 0, {2, 2, 1}}, {2.9f, 0}, true},
        PointCase{"box turned 45 reaches its diagonal", {Shape::Box, {2, 2}, {}}, {{}, 45}, {1.35f, 0}, true},
        PointCase{"box turned 45 loses its old corner", {Shape::Box, {2, 2}, {}}, {{}, 45}, {0.9f, 0.9f}, false},
        PointCase{"wide box turned 90 stands up", {Shape::Box, {1, 1}, {}}, {{}, 90, {2, 1, 1}}, {0, 0.9f}, true},
        PointCase{"wide box turned 90 is narrow", {Shape::Box, {1, 1}, {}}, {{}, 90, {2, 1, 1}}, {0.9f, 0}, false},
        PointCase{"box mirrored by negative scale", {Shape::Box, {1, 1}, {1, 0}}, {{}, 0, {-1, 1, 1}}, {-1, 0}, true},
        PointCase{"box moved with its object", {Shape::Box, {1, 1}, {}}, {{5, -2, 0}}, {5.4f, -2.4f}, true},
        PointCase{"circle inside", {Shape::Circle, {1, 0}, {}}, kAtOrigin, {0.7f, 0.7f}, true},
        PointCase{"circle outside its radius", {Shape::Circle, {1, 0}, {}}, kAtOrigin, {0.72f, 0.72f}, false},
        PointCase{"circle stays round under uneven scale", {Shape::Circle, {1, 0}, {}}, {{}, 0, {2, 0.5f, 1}}, {0, 1.9f}, true},
        PointCase{"circle grows only to the larger scale", {Shape::Circle, {1, 0}, {}}, {{}, 0, {2, 0.5f, 1}}, {1.5f, 1.5f}, false},
        PointCase{"circle offset turns with the object", {Shape::Circle, {0.5f, 0}, {1, 0}}, {{}, 90}, {0, 1}, true},
        PointCase{"circle offset turned away", {Shape::Circle, {0.5f, 0}, {1, 0}}, {{}, 90}, {1, 0}, false},
        PointCase{"capsule side", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {0.49f, 0}, true},
        PointCase{"capsule top cap", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {0, 1.45f}, true},
        PointCase{"capsule corner is cut round", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {0.45f, 1.45f}, false},
        PointCase{"capsule bottom corner is cut round", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {-0.45f, -1.45f}, false},
        PointCase{"capsule beyond its end", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {0, 1.55f}, false},
        PointCase{"horizontal capsule end", {Shape::CapsuleH, {3, 1}, {}}, kAtOrigin, {1.45f, 0}, true},
        PointCase{"horizontal capsule corner cut", {Shape::CapsuleH, {3, 1}, {}}, kAtOrigin, {1.45f, 0.45f}, false},
        PointCase{"capsule turned 90 lies down", {Shape::CapsuleV, {1, 3}, {}}, {{}, 90}, {1.4f, 0}, true},
        PointCase{"capsule turned 90 is thin upward", {Shape::CapsuleV, {1, 3}, {}}, {{}, 90}, {0, 0.6f}, false},
        PointCase{"scaled capsule keeps round ends", {Shape::CapsuleV, {1, 3}, {}}, {{}, 0, {2, 1, 1}}, {0.9f, 0.9f}, true},
        PointCase{"scaled capsule end cut", {Shape::CapsuleV, {1, 3}, {}}, {{}, 0, {2, 1, 1}}, {0.9f, 1.3f}, false},
        PointCase{"vertical capsule wider than tall is a disc", {Shape::CapsuleV, {3, 1}, {}}, kAtOrigin, {0, 1.4f}, true},
        PointCase{"zero size box holds nothing", {Shape::Box, {0, 0}, {}}, kAtOrigin, {0, 0}, false}),
    [](const auto& param) { return TestName(param.param.name); });

TEST(BoxCollider2D, UnderAShearingParentIsExactlyItsLocalRectangle) {
  // A rotated child of a parent with uneven scale is sheared: no rotated rectangle describes it, so
  // compare with the local rectangle through the inverse transform over a grid of points.
  Scene scene;
  GameObject& parent = scene.CreateGameObject("parent");
  parent.transform().SetLocalScale({3, 1, 1});
  parent.transform().SetLocalEulerAngles({0, 0, 20});
  GameObject& child = scene.CreateGameObject("child", &parent.transform());
  child.transform().SetLocalEulerAngles({0, 0, 45});
  child.transform().SetLocalPosition({0.5f, 0.2f, 0});
  auto& box = child.AddComponent<BoxCollider2D>();
  box.SetSize({1, 0.5f});
  box.SetOffset({0.1f, 0});
  int inside = 0;
  // The grid covers the whole sheared box, whose furthest corner lies near x = 2.95.
  for (float x = -3; x <= 3; x += 0.13f) {
    for (float y = -3; y <= 3; y += 0.13f) {
      const Vec3 local = child.transform().InverseTransformPoint({x, y, 0});
      // The rectangle in local space is centred on the offset 0.1 with half sizes 0.5 and 0.25.
      const bool expected = std::fabs(local.x - 0.1f) < 0.5f && std::fabs(local.y) < 0.25f;
      // Within a thousandth of an edge, rounding may decide either way, so such points are
      // skipped.
      const bool onEdge = std::fabs(std::fabs(local.x - 0.1f) - 0.5f) < 1e-3f || std::fabs(std::fabs(local.y) - 0.25f) < 1e-3f;
      if (onEdge) continue;
      EXPECT_EQ(box.OverlapPoint({x, y}), expected) << x << "," << y;
      inside += expected ? 1 : 0;
    }
  }
  // Guards against a grid that misses the box and proves nothing. The box has world area 0.5 * 3 =
  // 1.5 and a grid cell 0.0169, so about 89 points should fall inside.
  EXPECT_GT(inside, 20);
}

// Extents are half sizes, measured from the centre.
struct BoundsCase {
  std::string name;
  ShapeDesc desc;
  Placement placement;
  Vec3 center;
  Vec3 extents;
};

class ColliderBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ColliderBounds, IsTheWorldBoxAroundTheShape) {
  const BoundsCase& c = GetParam();
  Scene scene;
  GameObject& go = scene.CreateGameObject("shape");
  Place(go, c.placement);
  const Bounds b = AddShape(go, c.desc).bounds();
  EXPECT_NEAR(b.center.x, c.center.x, 1e-4f) << c.name;
  EXPECT_NEAR(b.center.y, c.center.y, 1e-4f) << c.name;
  EXPECT_NEAR(b.center.z, c.center.z, 1e-4f) << c.name;
  EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f) << c.name;
  EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f) << c.name;
  // The shape is flat, so its depth is exactly zero, while the centre keeps the z of its object.
  EXPECT_EQ(b.extents.z, 0) << c.name;
}

// For the scaled box, offset (1, 1) times scale (2, 3) moves the centre to (2, 3), and the half
// size 0.5 grows to 1 and 1.5. For the capsule at 45 degrees, the cap centres lie 0.70711 out on
// both axes and the radius adds 0.5, giving 1.20711; bounds taken from the corners of its turned
// rectangle would give 1.41421.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderBounds,
    ::testing::Values(
        BoundsCase{"box", {Shape::Box, {2, 1}, {}}, {{5, 5, 0}}, {5, 5, 0}, {1, 0.5f, 0}},
        BoundsCase{"box turned 90", {Shape::Box, {2, 1}, {}}, {{5, 5, 0}, 90}, {5, 5, 0}, {0.5f, 1, 0}},
        BoundsCase{"box turned 45", {Shape::Box, {2, 2}, {}}, {{}, 45}, {0, 0, 0}, {1.41421f, 1.41421f, 0}},
        BoundsCase{"box scaled with offset", {Shape::Box, {1, 1}, {1, 1}}, {{0, 0, 2}, 0, {2, 3, 1}}, {2, 3, 2}, {1, 1.5f, 0}},
        BoundsCase{"circle scaled with offset", {Shape::Circle, {0.5f, 0}, {1, 0}}, {{}, 0, {3, 1, 1}}, {3, 0, 0}, {1.5f, 1.5f, 0}},
        BoundsCase{"capsule", {Shape::CapsuleV, {1, 3}, {}}, kAtOrigin, {0, 0, 0}, {0.5f, 1.5f, 0}},
        BoundsCase{"capsule turned 90", {Shape::CapsuleV, {1, 3}, {}}, {{1, 0, 0}, 90}, {1, 0, 0}, {1.5f, 0.5f, 0}},
        BoundsCase{"capsule turned 45 has round ends",
                   {Shape::CapsuleV, {1, 3}, {}}, {{}, 45}, {0, 0, 0}, {0.70711f + 0.5f, 0.70711f + 0.5f, 0}}),
    [](const auto& param) { return TestName(param.param.name); });

TEST(Collider2D, ShapeFollowsLaterMovesOfTheObjectAndItsParent) {
  Scene scene;
  GameObject& parent = scene.CreateGameObject("parent");
  GameObject& child = scene.CreateGameObject("child", &parent.transform());
  auto& circle = child.AddComponent<CircleCollider2D>();
  // Querying before the moves matters: a shape worked out once and kept would pass here and fail
  // below.
  ASSERT_TRUE(circle.OverlapPoint({0, 0}));
  child.transform().SetLocalPosition({4, 0, 0});
  EXPECT_FALSE(circle.OverlapPoint({0, 0}));
  EXPECT_TRUE(circle.OverlapPoint({4, 0}));
  parent.transform().SetLocalPosition({0, 10, 0});
  EXPECT_TRUE(circle.OverlapPoint({4, 10}));
  circle.SetRadius(3);
  // The centre is now (4, 10), so the point is 2.5 away and within the new radius of 3.
  EXPECT_TRUE(circle.OverlapPoint({6.5f, 10}));
}

}  // namespace
}  // namespace engine

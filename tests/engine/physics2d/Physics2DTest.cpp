/*
 * Exercises 2D collider queries: which colliders are registered, point and area overlaps,
 * raycasts, and reading or writing shape fields through reflection. A query uses the fixture's
 * current scene unless another is passed. The helpers add a collider first and size it afterwards,
 * so a query must see the shape as last set, not as first registered. Lists are mostly compared in
 * exact order, which follows when each collider was last enabled, and a single-result overlap
 * returns the first match in that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class Physics2DQueries : public ::testing::Test {
 protected:
  Scene scene;
  FrameLoop loop{scene};
  Scene::ScopedCurrent current{scene};

  // Rotation is in degrees about z and turns the box around its centre.
  BoxCollider2D& Box(const char* name, Vec2 at, Vec2 size, float rotation = 0) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalEulerAngles({0, 0, rotation});
    auto& c = go.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    return c;
  }
  CircleCollider2D& Circle(const char* name, Vec2 at, float radius) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetLocalPosition(at);
    auto& c = go.AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    return c;
  }
  // Relies on the default upright direction: size 1 by 3 gives radius 0.5 and cap centres 3 / 2 -
  // 0.5 = 1 above and below the middle.
  CapsuleCollider2D& Capsule(const char* name, Vec2 at, Vec2 size) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetLocalPosition(at);
    auto& c = go.AddComponent<CapsuleCollider2D>();
    c.SetSize(size);
    return c;
  }
};

TEST_F(Physics2DQueries, RegistryFollowsEnableDisableActivationAndDestruction) {
  // All three cover the origin, so the point query below can be compared with the registry.
  auto& a = Box("a", {}, {1, 1});
  auto& b = Box("b", {}, {1, 1});
  auto& c = Circle("c", {}, 1);
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&a, &b, &c));

  b.SetEnabled(false);
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&a, &c));
  EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(&a, &c));
  b.SetEnabled(true);
  // Enabling again appends at the end; b does not get its old place between a and c back.
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&a, &c, &b));

  a.gameObject().SetActive(false);
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&c, &b));
  a.gameObject().SetActive(true);

  Destroy(c.gameObject());
  // The registry is read only after a tick, which gives the destruction a frame to take effect.
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&b, &a));
  Destroy(b);  // the component alone
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(&a));

  // Clearing the scene empties the registry with no tick in between.
  scene.Clear();
  EXPECT_THAT(Physics2D::Colliders(), IsEmpty());
}

TEST_F(Physics2DQueries, TemplatesAreNotQueriedButTheirClonesAre) {
  GameObject& prefab = scene.CreateTemplate("prefab");
  auto& box = prefab.AddComponent<BoxCollider2D>();
  box.SetSize({3, 4});
  box.SetOffset({1, 2});
  box.SetIsTrigger(true);
  EXPECT_THAT(Physics2D::Colliders(), IsEmpty());

  GameObject& copy = scene.Instantiate(prefab);
  auto* cloned = copy.GetComponent<BoxCollider2D>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->size(), (Vec2{3, 4}));
  EXPECT_EQ(cloned->offset(), (Vec2{1, 2}));
  EXPECT_TRUE(cloned->isTrigger());
  EXPECT_THAT(Physics2D::Colliders(), ElementsAre(cloned));
  // The clone's box is centred on its offset (1, 2) and spans x -0.5 to 2.5 and y 0 to 4, so the
  // point is just inside. Without the offset it would end at x = 1.5 and miss.
  EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 3.9f}), cloned);
}

TEST_F(Physics2DQueries, EachSceneQueriesOnlyItsOwnColliders) {
  Scene other;
  GameObject& go = other.CreateGameObject("elsewhere");
  // The collider is added while the fixture's scene is current, yet it belongs to the scene that
  // owns its object. Both circles contain the origin, so a mix-up between scenes would show.
  auto& foreign = go.AddComponent<CircleCollider2D>();
  auto& local = Circle("here", {}, 1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &local);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, {.scene = &other}), &foreign);
  EXPECT_THAT(Physics2D::Colliders(&other), ElementsAre(&foreign));
}

TEST_F(Physics2DQueries, OverlapPointFindsFirstOrAllAndCanLeaveOutTriggers) {
  auto& trigger = Box("trigger", {}, {4, 4});
  trigger.SetIsTrigger(true);
  auto& solid = Circle("solid", {1, 0}, 1);
  Box("far", {10, 0}, {1, 1});
  // Both shapes contain (1, 0); the trigger wins because it was registered first, and triggers
  // count by default.
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), &trigger);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, {.includeTriggers = false}), &solid);
  EXPECT_THAT(Physics2D::OverlapPointAll({1.5f, 0}), ElementsAre(&trigger, &solid));
  EXPECT_THAT(Physics2D::OverlapPointAll({-1.5f, 0}), ElementsAre(&trigger));
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(Physics2DQueries, OverlapAreaTestsTheShapeNotJustItsBounds) {
  auto& diamond = Box("diamond", {}, {2, 2}, 45);    // corners at 1.414 on the axes
  auto& capsule = Capsule("capsule", {10, 0}, {1, 3}); // cap centres at y = +-1, radius 0.5
  auto& circle = Circle("circle", {20, 0}, 1);
  struct Case {
    Vec2 a, b;
    Collider2D* expected;
  };
  // Points of the diamond satisfy |x| + |y| <= 1.414, so corner (0.8, 0.8) with sum 1.6 misses and
  // (0.6, 0.6) with 1.2 hits. For the capsule, (10.4, 1.4) is 0.566 from the cap centre (10, 1),
  // beyond the radius 0.5, while (10.3, 1.3) is 0.424 away. For the circle, (20.75, 0.75) is 1.061
  // from the centre and (20.7, 0.7) is 0.990.
  const Case cases[] = {
      {{0.8f, 0.8f}, {2, 2}, nullptr},      // inside the diamond's bounds, outside the diamond
      {{0.6f, 0.6f}, {2, 2}, &diamond},
      {{2, 2}, {0.6f, 0.6f}, &diamond},     // corners in either order
      {{10.4f, 1.4f}, {11, 2}, nullptr},    // the cut corner beside the cap
      {{10.3f, 1.3f}, {11, 2}, &capsule},
      {{9, -0.2f}, {9.6f, 0.2f}, &capsule}, // touching the straight side
      {{20.75f, 0.75f}, {22, 2}, nullptr},
      {{20.7f, 0.7f}, {22, 2}, &circle},
      {{-0.1f, -0.1f}, {0.1f, 0.1f}, &diamond},  // wholly inside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Physics2D::OverlapArea(c.a, c.b), c.expected) << c.a.x << "," << c.a.y;
  }
  EXPECT_THAT(Physics2D::OverlapAreaAll({-5, -5}, {25, 5}), ElementsAre(&diamond, &capsule, &circle));
}

TEST_F(Physics2DQueries, OverlapBoxTurnsTheQueryArea) {
  // The circle's lowest point is at y = 0.6. The upright bar reaches y = 1, the flat one only y =
  // 0.1.
  auto& small = Circle("small", {3, 0.8f}, 0.2f);
  // A thin bar turned upright reaches the circle; lying flat it does not.
  EXPECT_EQ(Physics2D::OverlapBox({3, 0}, {2, 0.2f}, 90), &small);
  EXPECT_EQ(Physics2D::OverlapBox({3, 0}, {2, 0.2f}, 0), nullptr);
  auto& turned = Box("turned", {10, 0}, {2, 2}, 45);
  // A small square just right of the diamond's corner (at x = 11.414) touches it only when turned.
  EXPECT_THAT(Physics2D::OverlapBoxAll({11.6f, 0}, {0.3f, 0.3f}, 0), IsEmpty());
  // The flat square starts at x = 11.45, but turned, its corner reaches 11.6 - 0.212 = 11.388,
  // past the diamond's corner.
  EXPECT_THAT(Physics2D::OverlapBoxAll({11.6f, 0}, {0.3f, 0.3f}, 45), ElementsAre(&turned));
}

TEST_F(Physics2DQueries, RaycastReportsTheNearestEntry) {
  auto& box = Box("box", {0, 0}, {2, 2});
  Circle("circle", {5, 0}, 1);
  // The direction has length 2, yet the distance is 9 world units, from x = -10 to the box's side
  // at x = -1: the direction's length must not scale the result.
  RaycastHit2D hit = Physics2D::Raycast({-10, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), &box);
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
  EXPECT_NEAR(hit.point.x, -1, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 0, 1e-4f);

  hit = Physics2D::Raycast({10, 0}, {-1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "circle");
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 1, 1e-4f);

  // The limit of 8.5 ends short of the box at distance 9. A zero direction and a ray pointing away
  // also give an empty hit.
  EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {1, 0}, 8.5f));
  EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {0, 0}));
  EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {-1, 0}));

  box.SetEnabled(false);
  // With the box disabled the ray goes on to the circle behind it.
  hit = Physics2D::Raycast({-10, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "circle");
}

TEST_F(Physics2DQueries, RaycastIntoRoundAndTurnedShapes) {
  Capsule("capsule", {0, 0}, {1, 3});
  Box("diamond", {10, 0}, {2, 2}, 45);
  struct Case {
    Vec2 origin, direction;
    float distance;
    Vec2 normal;
  };
  // On the cap, y = 1.3 is 0.3 above the cap centre, so the surface is at x = sqrt(0.25 - 0.09) =
  // 0.4, the distance is 4.6 and the normal is (0.8, 0.6). A ray starting inside a shape reports
  // distance 0 and a normal facing back along the ray. On the diamond, x = 10.3 meets the upper
  // right face at y = 1.41421 - 0.3 = 1.11421, and y = 1.2 meets the upper left face 0.21421 left
  // of the centre.
  const Case cases[] = {
      {{-5, 0.5f}, {1, 0}, 4.5f, {-1, 0}},                  // straight side
      {{0, 5}, {0, -1}, 3.5f, {0, 1}},                      // top of the upper cap
      {{5, 1.3f}, {-1, 0}, 5 - std::sqrt(0.25f - 0.09f), {std::sqrt(0.16f) / 0.5f, 0.3f / 0.5f}},  // on the cap
      {{0, 0}, {1, 0}, 0, {-1, 0}},                         // from inside
      {{10.3f, 5}, {0, -1}, 5 - 1.11421f, {0.70711f, 0.70711f}},  // the diamond's upper right face
      {{5, 1.2f}, {1, 0}, 5 - 0.21421f, {-0.70711f, 0.70711f}},
  };
  for (const Case& c : cases) {
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit) << c.origin.x << "," << c.origin.y;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.origin.x << "," << c.origin.y;
    // For unit vectors a dot product of 1 means the same direction, so one check covers both
    // components.
    EXPECT_NEAR(Vec2::Dot(hit.normal, c.normal), 1, 1e-3f) << c.origin.x << "," << c.origin.y;
  }
  EXPECT_FALSE(Physics2D::Raycast({-5, 1.7f}, {1, 0}, 100));  // above the capsule and the diamond
}

/// Reads and writes fields by name, as a bundle loader does.
class MapVisitor final : public FieldVisitor {
 public:
  std::map<std::string, Vec2> vec2s;
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;
  std::map<std::string, int32_t> ints;
  // False copies the object's fields into the maps; true copies the maps into the fields.
  bool write = false;
  using FieldVisitor::Field;
  void Field(std::string_view name, Vec2& v) override { Visit(vec2s, name, v); }
  void Field(std::string_view name, float& v) override { Visit(floats, name, v); }
  void Field(std::string_view name, bool& v) override { Visit(bools, name, v); }
  void Field(std::string_view name, int32_t& v) override { Visit(ints, name, v); }

 private:
  template <class M, class T>
  void Visit(M& map, std::string_view name, T& v) {
    if (write) {
      auto it = map.find(std::string(name));
      // A name missing from the map leaves its field as it was, so a test lists only the fields it
      // wants to change.
      if (it != map.end()) v = it->second;
    } else {
      map[std::string(name)] = v;
    }
  }
};

TEST_F(Physics2DQueries, ReflectExposesTheFieldsAndWritingThemReshapes) {
  auto& capsule = Capsule("capsule", {}, {1, 3});
  capsule.SetOffset({0.25f, 0});
  capsule.SetIsTrigger(true);
  MapVisitor read;
  capsule.Reflect(read);
  EXPECT_EQ(read.vec2s["size"], (Vec2{1, 3}));
  EXPECT_EQ(read.vec2s["offset"], (Vec2{0.25f, 0}));
  EXPECT_EQ(read.bools["isTrigger"], true);
  // The direction travels as an integer: 0 is upright, 1 is horizontal.
  EXPECT_EQ(read.ints["direction"], 0);

  // Lying down and wide, the capsule reaches points its upright form does not (the cached shape
  // must not survive the write).
  ASSERT_FALSE(capsule.OverlapPoint({1.4f, 0}));
  MapVisitor write;
  write.write = true;
  // The offset is not listed and stays at 0.25, so the capsule's span in x grows from -0.25 to
  // 0.75 into -1.25 to 1.75, which takes in 1.4.
  write.vec2s["size"] = {3, 1};
  write.ints["direction"] = 1;
  capsule.Reflect(write);
  EXPECT_EQ(capsule.direction(), CapsuleDirection2D::Horizontal);
  EXPECT_EQ(capsule.size(), (Vec2{3, 1}));
  EXPECT_TRUE(capsule.OverlapPoint({1.4f, 0}));

  auto& circle = Circle("circle", {}, 1);
  MapVisitor grow;
  grow.write = true;
  grow.floats["radius"] = 2;
  // The point is about 1.58 from the centre, outside radius 1 and inside radius 2. Asking before
  // the write also has the old shape in use first.
  ASSERT_FALSE(circle.OverlapPoint({1.5f, 0.5f}));
  circle.Reflect(grow);
  EXPECT_TRUE(circle.OverlapPoint({1.5f, 0.5f}));
}

}  // namespace
}  // namespace engine

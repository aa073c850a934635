/*
 * Checks how a raycaster over 2D colliders turns a screen position into hits, and how those hits
 * decide which object a tap clicks. A fake camera maps pixels to world points and fake sprites
 * supply sorting values, so the expected hits can be worked out by hand. Some tests call Raycast
 * directly with pointer data; others go through the event system, which lists a raycaster while it
 * is enabled. The fixture makes its scene and event system current before components are added,
 * since a raycaster joins whichever event system is current at that moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "tests/engine/input/FakeRaycaster.h"
#include "tests/engine/input/PointerProbes.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::ClickProbe;
using testing::FakeRaycaster;
using testing::Journal;

/// An orthographic camera: the screen centre looks at the camera's position, 100 pixels a unit.
class FakeCamera final : public ComponentT<FakeCamera>, public IEventCamera {
 public:
  FakeCamera() = default;
  FakeCamera(const FakeCamera&) = default;
  // With the camera at x = 0, y = 0, pixel (500, 350) gives (1, 0.5). Z is the camera's own, so
  // the point lies level with the camera, not with the sprites.
  Vec3 ScreenToWorldPoint(Vec2 screen) const override {
    const Vec3 eye = transform().position();
    return {eye.x + (screen.x - 400) / 100, eye.y + (screen.y - 300) / 100, eye.z};
  }
  bool isEventCameraActive() const override { return isActiveAndEnabled(); }
  float eventCameraDepth() const override { return depth; }
  float depth = 0;
};

class FakeSprite final : public ComponentT<FakeSprite>, public ISortingInfo {
 public:
  FakeSprite(int layer, int order) : layer_(layer), order_(order) {}
  FakeSprite(const FakeSprite&) = default;
  int sortingLayerValue() const override { return layer_; }
  int sortingOrderValue() const override { return order_; }

 private:
  int layer_, order_;
};

// Members are built top to bottom and destroyed in reverse, so both ScopedCurrent guards end while
// the scene and event system they refer to still exist, and the camera object is created once both
// are current.
class Physics2DRaycasterTest : public ::testing::Test {
 protected:
  Scene scene;
  FrameLoop loop{scene};
  EventSystem events;
  Scene::ScopedCurrent currentScene{scene};
  EventSystem::ScopedCurrent currentEvents{events};

  GameObject& cameraObject = scene.CreateGameObject("camera");
  FakeCamera& camera = cameraObject.AddComponent<FakeCamera>();

  void SetUp() override {
    events.AttachTo(loop);
    cameraObject.transform().SetLocalPosition({0, 0, -10});
  }

  // The 2 by 2 box reaches one unit to each side of the given position.
  GameObject& Sprite(const char* name, Vec3 at, int layer, int order) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetLocalPosition(at);
    go.AddComponent<BoxCollider2D>().SetSize({2, 2});
    go.AddComponent<FakeSprite>(layer, order);
    return go;
  }
  // Press and release both come before a single tick, so the journal can be read as soon as this
  // returns.
  void Tap(Vec2 at) {
    events.PointerDown(at);
    events.PointerUp(at);
    loop.Tick(1.0 / 60);
  }
};

TEST_F(Physics2DRaycasterTest, ReportsEveryColliderUnderThePointerThroughTheCamera) {
  // At x = 1 the pointer is inside back (0 to 2) and front (0.5 to 2.5), but not far (-6 to -4).
  GameObject& back = Sprite("back", {1, 0, 5}, 0, 2);
  GameObject& front = Sprite("front", {1.5f, 0, 1}, 1, -3);
  GameObject& plain = scene.CreateGameObject("plain");
  plain.transform().SetLocalPosition({1, 1, 0});
  // With no sprite to ask, sorting layer and order are expected to be 0. The pointer falls 0.5
  // below the centre, which the default radius has to reach.
  plain.AddComponent<CircleCollider2D>();
  Sprite("far", {-5, 0, 0}, 0, 0);
  auto& raycaster = cameraObject.AddComponent<Physics2DRaycaster>();

  PointerEventData data;
  data.position = {500, 350};  // world (1, 0.5)
  std::vector<RaycastResult> hits;
  raycaster.Raycast(data, hits);
  ASSERT_EQ(hits.size(), 3u);
  // Hits come in creation order, unsorted: back precedes front although front is nearer and on a
  // higher layer.
  EXPECT_EQ(hits[0].gameObject.Get(), &back);
  EXPECT_EQ(hits[0].sortingOrder, 2);
  EXPECT_FLOAT_EQ(hits[0].distance, 15);  // from z = -10 to z = 5
  EXPECT_EQ(hits[0].module, &raycaster);
  EXPECT_EQ(hits[1].gameObject.Get(), &front);
  EXPECT_EQ(hits[1].sortingLayer, 1);
  EXPECT_EQ(hits[1].sortingOrder, -3);
  EXPECT_FLOAT_EQ(hits[1].distance, 11);
  EXPECT_EQ(hits[2].gameObject.Get(), &plain);
  EXPECT_EQ(hits[2].sortingLayer, 0);
  EXPECT_EQ(hits[2].sortingOrder, 0);
  EXPECT_FLOAT_EQ(hits[2].worldPosition.x, 1);
  EXPECT_FLOAT_EQ(hits[2].worldPosition.y, 0.5f);
  EXPECT_EQ(hits[2].screenPosition, (Vec2{500, 350}));

  // The camera moved: the same pixel now looks elsewhere.
  cameraObject.transform().SetLocalPosition({-6, 0, -10});
  // The pixel now maps to (-5, 0.5), inside far alone. Clearing keeps the earlier hits out of the
  // count.
  hits.clear();
  raycaster.Raycast(data, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name(), "far");

  // The raycaster stays enabled; a disabled camera is enough to yield no hits.
  camera.SetEnabled(false);
  hits.clear();
  raycaster.Raycast(data, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(Physics2DRaycasterTest, RegistersWithTheEventSystemWhileEnabled) {
  auto& raycaster = cameraObject.AddComponent<Physics2DRaycaster>();
  EXPECT_THAT(events.raycasters(), ElementsAre(&raycaster));
  EXPECT_EQ(raycaster.sortOrderPriority(), kPhysics2DRaycasterPriority);
  EXPECT_LT(raycaster.sortOrderPriority(), kUiRaycasterPriority);
  camera.depth = 3.5f;
  // The fraction of the depth is dropped: 3.5 becomes 3.
  EXPECT_EQ(raycaster.renderOrderPriority(), 3);
  cameraObject.SetActive(false);
  EXPECT_TRUE(events.raycasters().empty());
  EXPECT_FALSE(raycaster.isRaycasterActive());
  cameraObject.SetActive(true);
  EXPECT_THAT(events.raycasters(), ElementsAre(&raycaster));
}

TEST_F(Physics2DRaycasterTest, OutlivingItsEventSystemIsSafe) {
  auto other = std::make_unique<EventSystem>();
  GameObject& second = scene.CreateGameObject("second camera");
  second.AddComponent<FakeCamera>();
  {
    // The guard must end before the event system it made current is destroyed below.
    EventSystem::ScopedCurrent scoped(*other);
    second.AddComponent<Physics2DRaycaster>();
  }
  EXPECT_EQ(other->raycasters().size(), 1u);
  other.reset();
  second.SetActive(false);  // unregisters from nothing, without touching the freed system
  EXPECT_TRUE(events.raycasters().empty());
}

TEST_F(Physics2DRaycasterTest, TapsReachTheSpriteDrawnOnTopAndUiCoversThemAll) {
  Journal journal;
  GameObject& low = Sprite("low", {0, 0, 0}, 0, 1);
  GameObject& high = Sprite("high", {0.5f, 0, 0}, 0, 5);
  GameObject& layered = Sprite("layered", {-1.2f, 0, 3}, 1, -10);
  low.AddComponent<ClickProbe>(&journal, "low");
  high.AddComponent<ClickProbe>(&journal, "high");
  cameraObject.AddComponent<Physics2DRaycaster>();

  Tap({420, 300});  // (0.2, 0): low and high
  EXPECT_THAT(journal, ElementsAre("high.Click"));
  // Without its collider high is no longer hit, so the same tap falls through to low. It stays
  // disabled for the next taps, where its box (-0.5 to 1.5) would cover x = -0.3 too.
  high.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Tap({420, 300});
  EXPECT_THAT(journal, ElementsAre("high.Click", "low.Click"));
  layered.AddComponent<ClickProbe>(&journal, "layered");
  Tap({370, 300});  // (-0.3, 0): low and layered, layered on the higher sorting layer
  // Layer outranks order: layer 1 with order -10 beats layer 0 with order 1, even though layered
  // is farther from the camera.
  EXPECT_THAT(journal, ElementsAre("high.Click", "low.Click", "layered.Click"));

  GameObject& panel = scene.CreateGameObject("panel");
  panel.AddComponent<ClickProbe>(&journal, "panel");
  FakeRaycaster ui;
  // The panel has no collider and is hit only through this raycaster, whose area covers the whole
  // screen.
  ui.Add(panel, {0, 0, 800, 600});
  events.RegisterRaycaster(ui);
  Tap({370, 300});
  EXPECT_THAT(journal, ElementsAre("high.Click", "low.Click", "layered.Click", "panel.Click"));
  // The local raycaster dies before the fixture's event system, so it has to leave the list first.
  events.UnregisterRaycaster(ui);
}

}  // namespace
}  // namespace engine

/*
 * Checks how EventSystem turns queued pointer input into press, click and drag events: when input
 * is dispatched, when a drag starts, which object in the hierarchy handles an event and which of
 * several overlapping hits wins. Fixture tests give objects screen rectangles in a fake raycaster,
 * queue input and call Frame, and probes journal what arrives. Handlers hear nothing until Frame
 * runs, so inputs queued together are worked off in order within one frame. Two tests do without
 * the fixture and check the default drag threshold and the sorting of raycast results directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/RaycastOrder.h"
#include "engine/platform/Log.h"
#include "tests/engine/input/FakeRaycaster.h"
#include "tests/engine/input/PointerProbes.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ClickProbe;
using testing::DragProbe;
using testing::FakeRaycaster;
using testing::HoverProbe;
using testing::Journal;
using testing::TapProbe;

class EventSystemTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the scene, whose teardown may still deliver events
  Scene scene;
  FrameLoop loop{scene};
  EventSystem events;
  FakeRaycaster ui;
  // Both guards are declared after the objects they are given, so they are destroyed first, while
  // the scene and the event system still exist.
  Scene::ScopedCurrent currentScene{scene};
  EventSystem::ScopedCurrent currentEvents{events};

  void SetUp() override {
    events.AttachTo(loop);
    events.RegisterRaycaster(ui);
  }

  /// An object hit inside `rect` (screen pixels).
  GameObject& Object(const char* name, Rect rect, GameObject* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    ui.Add(go, rect);
    return go;
  }
  void Frame() { loop.Tick(1.0 / 60); }
};

TEST_F(EventSystemTest, TapIsQueuedAndDispatchedAtTheInputStageAsDownUpClick) {
  GameObject& button = Object("button", {0, 0, 100, 100});
  button.AddComponent<TapProbe>(&journal, "b");
  button.AddComponent<DragProbe>(&journal, "b");
  events.PointerDown({50, 50});
  // Moving 2 px is too little for a drag, so the DragProbe gets Init but no Begin, and the release
  // still counts as a click.
  events.PointerUp({52, 50});
  EXPECT_EQ(events.queuedInputCount(), 2u);
  EXPECT_THAT(journal, IsEmpty());
  Frame();
  EXPECT_THAT(journal, ElementsAre("b.Down", "b.Init", "b.Up", "b.Click"));
  EXPECT_EQ(events.queuedInputCount(), 0u);
  EXPECT_FALSE(events.isPointerDown());
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndItsClickSaysItWasDragging) {
  GameObject& tool = Object("tool", {0, 0, 200, 200});
  tool.AddComponent<TapProbe>(&journal, "t");
  auto& drag = tool.AddComponent<DragProbe>(&journal, "t");
  // Each flag starts as the opposite of the value expected below, so a Begin or End that never
  // came would fail the test as well.
  bool draggingInBegin = true, draggingInEnd = false;
  drag.onEvent = [&](const std::string& e, PointerEventData& d) {
    if (e == "Begin") draggingInBegin = d.dragging;
    if (e == "End") draggingInEnd = d.dragging;
  };
  events.PointerDown({100, 100});
  events.PointerMove({105, 100});  // within the threshold: nothing yet
  Frame();
  EXPECT_THAT(journal, ElementsAre("t.Down", "t.Init"));
  // Drag deltas are measured from the previous position, not from the press: 120 - 105 gives
  // Drag(15,0), and the next move gives Drag(10,4).
  events.PointerMove({120, 100});
  events.PointerMove({130, 104});
  Frame();
  EXPECT_TRUE(events.isDragging());
  events.PointerUp({130, 104});
  Frame();
  EXPECT_THAT(journal, ElementsAre("t.Down", "t.Init", "t.Begin", "t.Drag(15,0)", "t.Drag(10,4)", "t.Up",
                                   "t.Click(dragging)", "t.End"));
  EXPECT_FALSE(draggingInBegin);
  EXPECT_TRUE(draggingInEnd);
  EXPECT_FALSE(events.isDragging());
}

TEST_F(EventSystemTest, WhenAnotherObjectTakesTheDragThePressedOneIsReleasedWithoutAClick) {
  GameObject& list = Object("list", {0, 0, 400, 400});
  list.AddComponent<DragProbe>(&journal, "list");
  GameObject& button = Object("button", {100, 100, 50, 50}, &list);
  button.AddComponent<TapProbe>(&journal, "button");
  ui.targets.back().depth = 1;  // the button draws over the list

  events.PointerDown({120, 120});
  // The button has no drag handler, so the drag goes to its parent, the list. The button gets its
  // Up as soon as the list begins dragging, before the first Drag, and the later release brings it
  // neither a second Up nor a Click.
  events.PointerMove({140, 120});
  events.PointerUp({140, 120});
  Frame();
  EXPECT_THAT(journal, ElementsAre("button.Down", "list.Init", "list.Begin", "button.Up", "list.Drag(20,0)", "list.End"));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
  GameObject& a = Object("a", {0, 0, 100, 100});
  a.AddComponent<TapProbe>(&journal, "a");
  GameObject& b = Object("b", {100, 0, 100, 100});
  b.AddComponent<TapProbe>(&journal, "b");
  // No drag handler: moving away and back is still a tap.
  events.PointerDown({50, 50});
  // Passing over b and coming back does not void the press; what counts is where the release
  // happens. The second press is released over b, so a gets Up without a Click and b gets nothing.
  events.PointerMove({150, 50});
  events.PointerMove({60, 50});
  events.PointerUp({60, 50});
  events.PointerDown({50, 50});
  events.PointerUp({150, 50});
  Frame();
  EXPECT_THAT(journal, ElementsAre("a.Down", "a.Up", "a.Click", "a.Down", "a.Up"));
}

TEST_F(EventSystemTest, DragThresholdIsStrictAndSettable) {
  struct Case {
    int threshold;
    Vec2 move;
    bool begins;
  };
  // The length of the move must exceed the threshold, not just reach it: (10, 0) is exactly 10 and
  // does not begin. Diagonals count by length, not per axis: (7, 7) is about 9.9 and stays a
  // press, while (8, 8) is about 11.3 and begins. Against 25, (20, 10) is about 22.4 and (20, 16)
  // about 25.6.
  const Case cases[] = {{10, {10, 0}, false}, {10, {10.5f, 0}, true}, {10, {0, -11}, true},
                        {10, {7, 7}, false},  {10, {8, 8}, true},     {0, {1, 0}, true},
                        {25, {20, 10}, false}, {25, {20, 16}, true}};
  GameObject& tool = Object("tool", {0, 0, 400, 400});
  tool.AddComponent<DragProbe>(&journal, "t");
  for (const Case& c : cases) {
    journal.clear();
    events.SetPixelDragThreshold(c.threshold);
    events.PointerDown({200, 200});
    events.PointerMove(Vec2{200, 200} + c.move);
    Frame();
    EXPECT_EQ(events.isDragging(), c.begins) << c.threshold << " " << c.move.x << "," << c.move.y;
    // Each case has to release its press, or the next one would start with the pointer still down.
    events.PointerUp({200, 200});
    Frame();
  }
}

TEST(EventSystemDragThreshold, DefaultsToTenPixelsAt160DpiScaledAndNeverLess) {
  // The expected value is 10 * dpi / 160 with a floor of 10: 240 gives 15, while 96 would give 6
  // and is raised to 10, as is 0.
  const std::pair<float, int> cases[] = {{160, 10}, {96, 10}, {0, 10}, {240, 15}, {320, 20}, {480, 30}, {640, 40}};
  for (const auto& [dpi, pixels] : cases) EXPECT_EQ(EventSystem::DefaultDragThreshold(dpi), pixels) << dpi;
  EXPECT_EQ(EventSystem(480).pixelDragThreshold(), 30);
}

TEST_F(EventSystemTest, AnInitializeHandlerCanStartTheDragWithoutThreshold) {
  GameObject& slider = Object("slider", {0, 0, 400, 400});
  auto& drag = slider.AddComponent<DragProbe>(&journal, "s");
  drag.onEvent = [](const std::string& e, PointerEventData& d) {
    // Init arrives with the press, before any movement, so clearing the flag here lets a move of 1
    // px begin the drag.
    if (e == "Init") d.useDragThreshold = false;
  };
  events.PointerDown({100, 100});
  events.PointerMove({101, 100});
  Frame();
  EXPECT_THAT(journal, ElementsAre("s.Init", "s.Begin", "s.Drag(1,0)"));
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestParentThatHasThem) {
  GameObject& root = Object("root", {0, 0, 10, 10});
  auto& rootTap = root.AddComponent<TapProbe>(&journal, "root");
  // The middle object has no hit rectangle and the root's does not reach (105, 105), so only the
  // leaf is hit and handlers must be found by walking up its parents.
  GameObject& middle = scene.CreateGameObject("middle", &root.transform());
  auto& disabledTap = middle.AddComponent<TapProbe>(&journal, "disabled");
  // A disabled handler is passed over even though it is nearer to the leaf, so the press goes on
  // to the root.
  disabledTap.SetEnabled(false);
  GameObject& leaf = Object("leaf", {100, 100, 10, 10}, &middle);
  (void)rootTap;

  events.PointerDown({105, 105});
  events.PointerUp({105, 105});
  Frame();
  EXPECT_THAT(journal, ElementsAre("root.Down", "root.Up", "root.Click"));
  // The raycast result keeps the object that was actually hit, although the root handled the
  // press.
  EXPECT_EQ(events.pointerEventData().pointerPressRaycast.gameObject.Get(), &leaf);

  // The nearest down handler takes the press, but the nearest click handler is another object: no click.
  journal.clear();
  middle.AddComponent<ClickProbe>(&journal, "middle");
  events.PointerDown({105, 105});
  events.PointerUp({105, 105});
  Frame();
  EXPECT_THAT(journal, ElementsAre("root.Down", "root.Up"));

  // Without any down handler the nearest click handler is the pressed object.
  journal.clear();
  rootTap.SetEnabled(false);
  events.PointerDown({105, 105});
  events.PointerUp({105, 105});
  Frame();
  EXPECT_THAT(journal, ElementsAre("middle.Click"));
}

TEST_F(EventSystemTest, UiHitsAreAboveColliderHitsWhateverTheirSorting) {
  FakeRaycaster world(kPhysics2DRaycasterPriority);
  events.UnregisterRaycaster(ui);
  // The world raycaster is registered ahead of the UI one, so the panel cannot win merely by
  // having been registered first.
  events.RegisterRaycaster(world);
  events.RegisterRaycaster(ui);
  GameObject& sprite = scene.CreateGameObject("sprite");
  sprite.AddComponent<ClickProbe>(&journal, "sprite");
  auto& target = world.Add(sprite, {0, 0, 100, 100});
  // These values far exceed the panel's, yet must not matter, because raycaster priority is
  // compared before sorting.
  target.sortingLayer = 50;
  target.sortingOrder = 1000;
  GameObject& panel = Object("panel", {0, 0, 100, 100});
  panel.AddComponent<ClickProbe>(&journal, "panel");

  events.PointerDown({10, 10});
  events.PointerUp({10, 10});
  Frame();
  ui.active = false;  // a UI raycaster that is switched off hides nothing
  events.PointerDown({10, 10});
  events.PointerUp({10, 10});
  Frame();
  EXPECT_THAT(journal, ElementsAre("panel.Click", "sprite.Click"));
}

TEST(RaycastOrder, SortsByPriorityThenSortingThenDepthThenDistance) {
  // The second argument ranks raycasters of equal priority: uiLate with 5 goes ahead of uiEarly
  // with 0 despite its lower layer and order. The 9 does not lift physics above either, since the
  // priority differs.
  FakeRaycaster uiLate(kUiRaycasterPriority, 5), uiEarly(kUiRaycasterPriority, 0), physics(kPhysics2DRaycasterPriority, 9);
  struct Hit {
    const char* name;
    IRaycaster* module;
    int layer, order, depth;
    float distance;
  };
  // Listed in the expected order, then fed shuffled.
  const Hit expected[] = {
      {"late camera", &uiLate, 0, 0, 0, 50},
      {"high layer", &uiEarly, 2, -5, 0, 50},
      {"high order", &uiEarly, 1, 7, 0, 50},
      {"deep", &uiEarly, 1, 3, 4, 50},
      {"near", &uiEarly, 1, 3, 2, 1},
      {"far, reported first", &uiEarly, 1, 3, 2, 9},
      {"far, reported second", &uiEarly, 1, 3, 2, 9},
      {"world", &physics, 99, 99, 99, 0},
  };
  Scene scene;
  std::vector<RaycastResult> results;
  // The shuffle still feeds index 5 before index 6. Those two are equal in every key, so the sort
  // has to keep them in the order they were reported.
  for (int i : {7, 3, 5, 0, 6, 2, 4, 1}) {
    const Hit& h = expected[i];
    RaycastResult r;
    r.gameObject = &scene.CreateGameObject(h.name);
    r.module = h.module;
    r.sortingLayer = h.layer;
    r.sortingOrder = h.order;
    r.depth = h.depth;
    r.distance = h.distance;
    results.push_back(r);
  }
  // Larger layer, order and depth come first, but distance works the other way: "near" at 1
  // precedes the hits at 9. "high layer" leads "high order" in spite of its order of -5, because
  // the layer is compared first.
  SortRaycastResults(results);
  std::vector<std::string> names;
  for (const auto& r : results) names.push_back(r.gameObject->name());
  EXPECT_THAT(names, ElementsAre("late camera", "high layer", "high order", "deep", "near", "far, reported first",
                                 "far, reported second",
                                 "world"));
  EXPECT_TRUE(RaycastResultIsAbove(results[0], results[7]));
  EXPECT_FALSE(RaycastResultIsAbove(results[7], results[0]));
}

}  // namespace
}  // namespace engine

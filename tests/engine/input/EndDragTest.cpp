/*
 * Checks that a drag, once begun, gets its End exactly once however it is cut short, and that
 * handlers may cancel, destroy or throw in the middle of dispatch. Tests queue pointer input on
 * the EventSystem and run it with Frame, while probes write tagged entries to a journal that is
 * compared with the expected order. An interruption comes either straight from the test between
 * two frames or through Interrupter during the next frame's Update. One parameterised body covers
 * the table of interruptions, and the plain tests after it cover single cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Log.h"
#include "tests/engine/input/FakeRaycaster.h"
#include "tests/engine/input/PointerProbes.h"

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::DragProbe;
using testing::FakeRaycaster;
using testing::HoverProbe;
using testing::Journal;
using testing::TapProbe;

/// Fires in Update, between two input passes, like game code reacting to something else.
class Interrupter final : public ComponentT<Interrupter> {
 public:
  Interrupter() = default;
  Interrupter(const Interrupter&) = default;
  std::function<void()> once;

 protected:
  void Update() override {
    if (!once) return;
    // Running from a local lets the callback assign once again without replacing the function that
    // is being executed.
    auto run = std::move(once);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // otherwise the check above could pass again in the next frame.
    once = nullptr;
    run();
  }
};

class EndDragTest : public ::testing::Test {
 public:  // the interruption table below reaches in
  // Declared before the scene and so destroyed after it, which keeps the journal valid for probes
  // that write during teardown.
  Journal journal;
  Scene scene;
  FrameLoop loop{scene};
  EventSystem events;
  FakeRaycaster ui;
  Scene::ScopedCurrent currentScene{scene};
  EventSystem::ScopedCurrent currentEvents{events};
  // Needs the scene to be built first, which the declaration order ensures. It sits on an object
  // of its own, so it is unaffected when the dragged object or its parent is switched off or
  // destroyed.
  Interrupter& interrupter = scene.CreateGameObject("game").AddComponent<Interrupter>();

  void SetUp() override {
    events.AttachTo(loop);
    events.RegisterRaycaster(ui);
  }
  GameObject& Object(const char* name, Rect rect, GameObject* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    ui.Add(go, rect);
    return go;
  }
  void Frame() { loop.Tick(1.0 / 60); }
  /// Presses on (50, 50) and drags 30 px to the right.
  void StartDrag() {
    // Both inputs are only queued here and get dispatched together by Frame. The 30 px have to
    // exceed the drag threshold, or no Begin would come.
    events.PointerDown({50, 50});
    events.PointerMove({80, 50});
    Frame();
  }
  size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry)); }
};

struct Interruption {
  const char* name;
  std::function<void(EndDragTest&, GameObject& dragged)> apply;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// by name instead of as raw bytes.
void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class EndDragAlwaysArrives : public EndDragTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(EndDragAlwaysArrives, ExactlyOnceAndTheRestOfTheTouchIsQuiet) {
  // The holder's rectangle is kept to 10 by 10 so that the press at (50, 50) hits the tool alone.
  GameObject& holder = Object("holder", {0, 0, 10, 10});
  GameObject& tool = Object("tool", {0, 0, 200, 200}, &holder);
  tool.AddComponent<TapProbe>(&journal, "t");
  tool.AddComponent<DragProbe>(&journal, "t");
  StartDrag();
  // The drag must be running before it is interrupted, or the counts below would prove nothing;
  // ASSERT therefore stops the test here.
  ASSERT_THAT(journal, ElementsAre("t.Down", "t.Init", "t.Begin", "t.Drag(30,0)"));
  journal.clear();

  // Some entries act at once, while those that set interrupter.once act in the Update of the Frame
  // that follows. That single Frame must be enough for End to arrive in both cases.
  GetParam().apply(*this, tool);
  Frame();
  EXPECT_EQ(Count("t.End"), 1u) << GetParam().name;
  EXPECT_FALSE(events.isDragging());

  // The same touch goes on and lifts: no more drag events and no click.
  events.PointerMove({120, 50});
  events.PointerUp({120, 50});
  Frame();
  Frame();
  EXPECT_EQ(Count("t.End"), 1u) << GetParam().name;
  // From (80, 50) to (120, 50) is 40 px, so this is the entry a drag that was still alive would
  // write.
  EXPECT_EQ(Count("t.Drag(40,0)"), 0u) << GetParam().name;
  // A click that follows a drag is journalled with a suffix, so both spellings are counted.
  EXPECT_EQ(Count("t.Click(dragging)") + Count("t.Click"), 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, EndDragAlwaysArrives,
    ::testing::Values(
        Interruption{"cancel", [](EndDragTest& fx, GameObject&) { fx.events.PointerCancel(); }},
        Interruption{"explicit cancel", [](EndDragTest& fx, GameObject&) { fx.events.CancelPointer(); }},
        Interruption{"explicit cancel from game code",
                     [](EndDragTest& fx, GameObject&) { fx.interrupter.once = [&fx] { fx.events.CancelPointer(); }; }},
        Interruption{"input turned off", [](EndDragTest& fx, GameObject&) { fx.events.SetEnabled(false); }},
        Interruption{"deactivated", [](EndDragTest& fx, GameObject& go) { fx.interrupter.once = [&go] { go.SetActive(false); }; }},
        Interruption{"parent deactivated",
                     [](EndDragTest& fx, GameObject& go) {
                       // go is itself a reference, so the stored lambda refers to the object and
                       // stays usable after the outer lambda has returned.
                       fx.interrupter.once = [&go] { go.transform().parent()->gameObject().SetActive(false); };
                     }},
        Interruption{"drag handler disabled",
                     [](EndDragTest& fx, GameObject& go) {
                       // The object itself stays active here; losing just the handler has to end
                       // the drag too.
                       fx.interrupter.once = [&go] { go.GetComponent<DragProbe>()->SetEnabled(false); };
                     }},
        Interruption{"destroyed", [](EndDragTest& fx, GameObject& go) { fx.interrupter.once = [&go] { Destroy(go); }; }},
        Interruption{"parent destroyed",
                     [](EndDragTest& fx, GameObject& go) {
                       fx.interrupter.once = [&go] { Destroy(go.transform().parent()->gameObject()); };
                     }}),
    [](const auto& param) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "parent
      // destroyed" becomes "parent_destroyed".
      std::string n = param.param.name;
      for (char& ch : n) {
        if (ch == ' ') ch = '_';
      }
      return n;
    });

TEST_F(EndDragTest, AnEndDragHandlerThatCancelsThePointerGetsOneEnd) {
  GameObject& tool = Object("tool", {0, 0, 200, 200});
  auto& drag = tool.AddComponent<DragProbe>(&journal, "t");
  drag.onEvent = [&](const std::string& e, PointerEventData&) {
    // The cancel arrives while End is still being delivered, and must not produce a second one.
    if (e == "End") events.CancelPointer();
  };
  StartDrag();
  events.PointerUp({80, 50});
  Frame();
  EXPECT_EQ(Count("t.End"), 1u);
}

TEST_F(EndDragTest, AHandlerDestroyingItsOwnObjectMidDragEndsTheDragBeforeTheObjectGoes) {
  GameObject& tool = Object("tool", {0, 0, 200, 200});
  auto& drag = tool.AddComponent<DragProbe>(&journal, "t");
  drag.onEvent = [&tool](const std::string& e, PointerEventData&) {
    if (e == "Drag(30,0)") Destroy(tool);
  };
  events.PointerDown({50, 50});
  events.PointerMove({80, 50});
  events.PointerMove({90, 50});  // same frame: the object is leaving and gets no more drags
  Frame();
  // End is there although no release has been queued yet: the destruction itself finishes the
  // drag, while the object still exists to receive it.
  EXPECT_THAT(journal, ElementsAre("t.Init", "t.Begin", "t.Drag(30,0)", "t.End"));
  EXPECT_EQ(scene.Find("tool"), nullptr);
  // The rest of the touch belongs to an object that is gone, so it must add nothing to the
  // journal.
  events.PointerMove({100, 50});
  events.PointerUp({100, 50});
  Frame();
  EXPECT_THAT(journal, ElementsAre("t.Init", "t.Begin", "t.Drag(30,0)", "t.End"));
}

TEST_F(EndDragTest, AHandlerDestroyingItsObjectOnDownStopsTheRestOfThePress) {
  GameObject& button = Object("button", {0, 0, 200, 200});
  auto& first = button.AddComponent<TapProbe>(&journal, "first");
  button.AddComponent<TapProbe>(&journal, "second");
  button.AddComponent<DragProbe>(&journal, "drag");
  first.onEvent = [&button](const std::string& e, PointerEventData&) {
    // From here on the button counts as leaving. Even the second TapProbe on the same object is
    // passed over, and the move and release in the same frame bring no Init, Begin, Up or Click.
    if (e == "Down") Destroy(button);
  };
  events.PointerDown({50, 50});
  events.PointerMove({90, 50});
  events.PointerUp({90, 50});
  Frame();
  EXPECT_THAT(journal, ElementsAre("first.Down"));
}

TEST_F(EndDragTest, AParentHandlerFreeingTheHitObjectAtOnceLeavesNothingDangling) {
  GameObject& board = Object("board", {0, 0, 10, 10});
  auto& tap = board.AddComponent<TapProbe>(&journal, "board");
  GameObject& piece = Object("piece", {0, 0, 200, 200}, &board);
  piece.AddComponent<DragProbe>(&journal, "piece");
  tap.onEvent = [&](const std::string& e, PointerEventData&) {
    // DestroyImmediate frees the piece inside the handler, without waiting for the end of the
    // frame, while it is still the object the pointer has hit.
    if (e == "Down") scene.DestroyImmediate(piece);
  };
  events.PointerDown({50, 50});
  events.PointerMove({90, 50});
  events.PointerUp({90, 50});
  Frame();
  // The piece has no down handler, so its parent took the press and still gets Up. There is no
  // Click, because (90, 50) lies outside the board's own 10 by 10 rectangle and the piece is gone.
  EXPECT_THAT(journal, ElementsAre("board.Down", "board.Up"));
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(EndDragTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  ScopedLogCapture log;
  GameObject& button = Object("button", {0, 0, 200, 200});
  auto& bad = button.AddComponent<TapProbe>(&journal, "bad");
  button.AddComponent<TapProbe>(&journal, "good");
  bad.onEvent = [](const std::string& e, PointerEventData&) {
    if (e == "Down") throw std::runtime_error("boom");
  };
  events.PointerDown({50, 50});
  events.PointerUp({50, 50});
  Frame();
  // Each event goes to both probes in the order they were added. The throw in bad.Down stops
  // neither good.Down nor the later Up and Click of the bad probe itself.
  EXPECT_THAT(journal, ElementsAre("bad.Down", "good.Down", "bad.Up", "good.Up", "bad.Click", "good.Click"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(EndDragTest, WhileOffInputIsDroppedAndAfterwardsItWorksAgain) {
  GameObject& button = Object("button", {0, 0, 200, 200});
  button.AddComponent<TapProbe>(&journal, "b");
  events.PointerDown({50, 50});
  // The Down is still waiting in the queue at this point; switching input off empties the queue,
  // and the two inputs that follow leave no entry either.
  events.SetEnabled(false);
  EXPECT_EQ(events.queuedInputCount(), 0u);
  events.PointerDown({50, 50});
  events.PointerUp({50, 50});
  Frame();
  EXPECT_THAT(journal, IsEmpty());
  events.SetEnabled(true);
  events.PointerDown({50, 50});
  events.PointerUp({50, 50});
  Frame();
  EXPECT_THAT(journal, ElementsAre("b.Down", "b.Up", "b.Click"));
}

TEST_F(EndDragTest, ASecondDownWithoutReleaseEndsTheFirstPress) {
  GameObject& tool = Object("tool", {0, 0, 200, 200});
  tool.AddComponent<TapProbe>(&journal, "t");
  tool.AddComponent<DragProbe>(&journal, "t");
  StartDrag();
  // No release came before this Down, so the first press is closed with Up and End but without a
  // Click. The second press then runs its own course and, not having moved, ends in a plain Click.
  events.PointerDown({60, 60});
  events.PointerUp({60, 60});
  Frame();
  EXPECT_THAT(journal, ElementsAre("t.Down", "t.Init", "t.Begin", "t.Drag(30,0)", "t.Up", "t.End", "t.Down", "t.Init",
                                   "t.Up", "t.Click"));
}

TEST_F(EndDragTest, HoverEntersAndExitsAlongTheHierarchy) {
  GameObject& panel = Object("panel", {0, 0, 100, 100});
  panel.AddComponent<HoverProbe>(&journal, "panel");
  GameObject& icon = Object("icon", {10, 10, 20, 20}, &panel);
  icon.AddComponent<HoverProbe>(&journal, "icon");
  // The icon was added last, so back() is its target; depth 1 puts it above the panel, which also
  // covers (15, 15).
  ui.targets.back().depth = 1;
  events.PointerMove({15, 15});
  Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_EQ(events.pointerEventData().pointerEnter.Get(), &icon);
  // This point is outside the icon, which spans 10 to 30 on both axes, but inside the panel. Only
  // the icon exits; the panel was already entered as its parent and gets no second Enter.
  events.PointerMove({50, 50});
  events.PointerMove({150, 150});
  Frame();
  EXPECT_THAT(journal, ElementsAre("icon.Enter", "panel.Enter", "icon.Exit", "panel.Exit"));
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

}  // namespace
}  // namespace engine

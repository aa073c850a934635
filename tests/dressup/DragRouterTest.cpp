#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dressup/input/SenderEventsDragHandler.h"
#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {
namespace {

// Shared by all the movers of a test, so one comparison shows who was called, in which order, and
// that nobody else was.
struct Journal {
  std::vector<std::string> lines;
};

// A mover that writes what reaches it.
class Recording : public IMover {
 public:
  Recording(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnBeginDrag(engine::Vec3 p) override {
    // Only x is written, cut to a whole number, so the tests send whole x values to keep the lines
    // exact.
    journal_.lines.push_back(name_ + " begin " + std::to_string(int(p.x)));
  }
  void OnDrag(engine::Vec3 d) override {
    journal_.lines.push_back(name_ + " drag " + std::to_string(int(d.x)));
  }
  void OnEndDrag(engine::Vec3 p) override {
    journal_.lines.push_back(name_ + " end " + std::to_string(int(p.x)));
  }

 private:
  Journal& journal_;
  std::string name_;
};

class Menu final : public ISenderEventsDragHandlerInMainMenu {
 public:
  Menu(Journal& journal, std::string name) : mover_(journal, std::move(name)) {}
  // The menu hands itself out as the mover, while the owners below hand out their inner recorder;
  // both routes end in the journal.
  IMover* GetIMover() override { return this; }
  void OnBeginDrag(engine::Vec3 p) override { mover_.OnBeginDrag(p); }
  void OnDrag(engine::Vec3 d) override { mover_.OnDrag(d); }
  void OnEndDrag(engine::Vec3 p) override { mover_.OnEndDrag(p); }

 private:
  Recording mover_;
};

// The owner of the draggable entities of one screen: it answers with its handle for `known`.
template <class TOwner>
class Owner final : public TOwner {
 public:
  Owner(Journal& journal, std::string name) : mover_(journal, std::move(name)) {}
  // Writes the answer in both cases: an unknown entity clears `moving` instead of leaving the
  // caller's old value in place.
  void SetEntity(EntityBehaviour* entity, EntityBehaviour*& moving) override {
    moving = entity == known ? handle : nullptr;
  }
  IMover* GetIMover() override { return &mover_; }
  void OnBeginDrag(engine::Vec3 p) override { mover_.OnBeginDrag(p); }
  void OnDrag(engine::Vec3 d) override { mover_.OnDrag(d); }
  void OnEndDrag(engine::Vec3 p) override { mover_.OnEndDrag(p); }
  // Set by the fixture. They are two separate objects, so a test can tell the entity that was
  // touched from the one that actually moves.
  EntityBehaviour* known = nullptr;
  EntityBehaviour* handle = nullptr;

 private:
  Recording mover_;
};

// A concrete component type, needed because the tests attach entities to game objects in a scene.
class Entity final : public engine::ComponentT<Entity, EntityBehaviour> {};

class DragRouterTest : public ::testing::Test {
 protected:
  DragRouterTest() : current_(scene) {
    EventBus::ResetForTests();
    slider.known = &Make("slider");
    slider.handle = &Make("handle");
    tools.known = &Make("tool");
    tools.handle = &Make("dragged tool");
    EventBus::Subscribe(&menu);
    EventBus::Subscribe(&slider);
    EventBus::Subscribe(&tools);
  }
  ~DragRouterTest() override { EventBus::ResetForTests(); }

  Entity& Make(const char* name) { return scene.CreateGameObject(name).AddComponent<Entity>(); }

  engine::Scene scene;
  engine::Scene::ScopedCurrent current_;
  Journal journal;
  Menu menu{journal, "menu"};
  Owner<ISliderMover> slider{journal, "slider"};
  Owner<IToolsMover> tools{journal, "tools"};
  SkinCare::SenderEventsDragHandler router;
};

// No entity is involved: GetMover alone chooses the target, and the three events reach the menu
// with their values unchanged.
TEST_F(DragRouterTest, ACarouselDragGoesToTheMainMenusMover) {
  router.GetMover();
  router.OnBeginDrag({5, 0, 0});
  router.OnDrag({3, 0, 0});
  router.OnEndDrag({8, 0, 0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"menu begin 5", "menu drag 3", "menu end 8"}));
}

TEST_F(DragRouterTest, EachScreensEntityGoesToItsOwnerAndASecondDragIsRefusedWhileOneRuns) {
  EntityBehaviour* moving = nullptr;
  ASSERT_TRUE(router.SetEntity(slider.known, ScreenNames::DressUp, moving));
  EXPECT_EQ(moving, slider.handle);
  router.OnBeginDrag({1, 0, 0});

  // Starts out non-null so that the check below proves a refusal clears the output.
  EntityBehaviour* refused = tools.handle;
  EXPECT_FALSE(router.SetEntity(tools.known, ScreenNames::SkinCare, refused));
  EXPECT_EQ(refused, nullptr);
  router.GetMover();  // the carousel cannot take over a running drag either
  router.OnDrag({2, 0, 0});
  router.OnEndDrag({3, 0, 0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"slider begin 1", "slider drag 2", "slider end 3"}));

  // The end of the slider drag frees the router, so the tool that was refused before is now
  // accepted.
  ASSERT_TRUE(router.SetEntity(tools.known, ScreenNames::SkinCare, moving));
  EXPECT_EQ(moving, tools.handle);
}

// The first two rows ask the wrong screen's owner, which does not know the entity; the last two
// name screens that have no entity owner. A throw must leave the router idle, or later drags would
// be refused.
TEST_F(DragRouterTest, EntitiesNoOwnerKnowsAndScreensWithoutEntitiesAreContentErrors) {
  struct Case {
    EntityBehaviour* entity;
    ScreenNames screen;
  };
  for (const Case& c :
       {Case{tools.known, ScreenNames::DressUp}, Case{slider.known, ScreenNames::SkinCare},
        Case{slider.known, ScreenNames::MainMenu}, Case{slider.known, ScreenNames::ScreenShot}}) {
    EntityBehaviour* moving = nullptr;
    EXPECT_THROW(router.SetEntity(c.entity, c.screen, moving), std::invalid_argument);
    EXPECT_FALSE(router.IsDraggingNow());
  }
}

TEST_F(DragRouterTest, ADragWhoseMovingObjectWentAwayIsForgottenSoTheNextDragIsTaken) {
  EntityBehaviour* moving = nullptr;
  ASSERT_TRUE(router.SetEntity(tools.known, ScreenNames::SkinCare, moving));
  router.OnBeginDrag({1, 0, 0});
  // Destroys the object being moved while the router still has it as its target. The following
  // drag event is dropped and ends the drag, so the journal keeps just the begin line.
  scene.DestroyImmediate(tools.handle->gameObject());
  router.OnDrag({2, 0, 0});
  EXPECT_FALSE(router.IsDraggingNow());
  ASSERT_TRUE(router.SetEntity(slider.known, ScreenNames::DressUp, moving));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tools begin 1"}));
}

TEST_F(DragRouterTest, AScreenSwitchEndsTheRunningDragForItsMoverOnce) {
  EntityBehaviour* moving = nullptr;
  ASSERT_TRUE(router.SetEntity(slider.known, ScreenNames::DressUp, moving));
  router.OnBeginDrag({1, 0, 0});
  router.OnDrag({4, 0, 0});
  // The router sends the end itself. Its position is the begin plus the drags so far, 1 + 4 = 5,
  // not the 9 that the pointer reports afterwards.
  router.OnScreenSwitched(ScreenNames::ScreenShot, SreenSwitchAllowAction::Nothing);
  EXPECT_FALSE(router.IsDraggingNow());
  router.OnEndDrag({9, 0, 0});  // the pointer's own late end reaches nobody
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"slider begin 1", "slider drag 4", "slider end 5"}));
  ASSERT_TRUE(router.SetEntity(tools.known, ScreenNames::SkinCare, moving));
}

}  // namespace
}  // namespace game

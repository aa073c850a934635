/*
 * Drives a tool by drag events over things spawned on a face and checks which of them it meets,
 * then how it glides back to its slot. The fixture puts the selection, the mover and the finder on
 * the event bus, and each test calls PickUp before its moves. The finder tests the point the tool
 * held before the current move, so a point test needs one move more than the points it wants
 * tested. Meetings are read from the tool's fights, the return from IsMovingToPlace and the icon's
 * backOnTable count.
 */
#include <gtest/gtest.h>

#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

class HitFinder : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&selected);
    EventBus::Subscribe(&mover);
    EventBus::Subscribe(&finder);
    pair = ToolPair<>::Make(engine.scene(), {0, -8, 0});
  }
  /// Picks the tool up and drags it so that its working point lands on each point in turn.
  void PickUp() {
    EntityBehaviour* moving = nullptr;
    mover.SetEntity(pair.icon, moving);
    // A failed assertion leaves only this helper: the drag is then not begun, but the calling test
    // runs on.
    ASSERT_EQ(moving, pair.tool);
    mover.OnBeginDrag({0, 0, 0});
  }
  void MoveTo(engine::Vec2 p) {
    const engine::Vec3 at = pair.tool->transform().position();
    // OnDrag takes a displacement, not a target, so going from (0.2, 0) to (0.4, 0) passes (0.2,
    // 0).
    mover.OnDrag({p.x - at.x, p.y - at.y, 0});
  }

  CurrentSelectedTool selected;
  ToolsMover mover{ToolsMoverData{}, selected};
  FounderBadEntity finder;
  ToolPair<> pair;
};

TEST_F(HitFinder, AnOrdinaryThingIsMetOnceOnEntryAndAgainAfterLeavingIt) {
  Acne& spot = Spawn<Acne>(0, 0);
  Frames(1);
  PickUp();
  // Each move tests the point reached before it: the test runs one move behind the finger.
  for (engine::Vec2 p : {engine::Vec2{0, 0}, {0.2f, 0}, {0.4f, 0}, {5, 5}, {0, 0}, {0.1f, 0}}) MoveTo(p);
  // The second move tests (0, 0) and meets the spot, the next two test points still on it, the
  // fifth tests (5, 5) and ends the contact, and the sixth tests (0, 0) again.
  ASSERT_EQ(pair.tool->fights.size(), 2u);
  EXPECT_EQ(pair.tool->fights[0].x, spot.Position().x);
  EXPECT_EQ(current.CurrentBadOnFace().Get(), &spot);
}

TEST_F(HitFinder, AFightAgainKindIsMetOnEveryMoveOverIt) {
  pair.icon->target = BadType::BadSmell;
  Spawn<BadSmell>(0, 0);
  Frames(1);
  PickUp();
  for (engine::Vec2 p : {engine::Vec2{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}}) MoveTo(p);
  // Four moves give three meetings because the first one tests the slot the tool was picked up
  // from.
  EXPECT_EQ(pair.tool->fights.size(), 3u);
}

TEST_F(HitFinder, TheFirstThingInRegistrationOrderWins) {
  Acne& first = Spawn<Acne>(0, 0);
  Spawn<Acne>(0.5f, 0);
  Frames(1);
  PickUp();
  // The point is 0.2 from the second spot and 0.3 from the first, so a choice by distance would
  // pick the wrong one.
  MoveTo({0.3f, 0});
  MoveTo({0.3f, 0.1f});
  ASSERT_EQ(pair.tool->fights.size(), 1u);
  EXPECT_EQ(current.CurrentBadOnFace().Get(), &first);
}

TEST_F(HitFinder, ADragWithoutAnyThingOfItsKindMeetsNothingAndTheToolStillMoves) {
  pair.icon->target = BadType::Mask;
  Spawn<Acne>(0, 0);
  Frames(1);
  PickUp();
  MoveTo({0, 0});
  MoveTo({0.1f, 0});
  EXPECT_TRUE(pair.tool->fights.empty());
  EXPECT_NEAR(pair.tool->transform().position().x, 0.1f, 1e-5);
}

TEST_F(HitFinder, TheBoxTestMeetsEveryOverlappedThingEvenWhileStrikesEmptyTheList) {
  std::vector<Acne*> spots;
  for (int i = 0; i < 3; ++i) spots.push_back(&Spawn<Acne>(static_cast<float>(i), 0));
  Frames(1);
  pair.tool->beam = engine::Bounds{{1, 0, 0}, {3, 1, 0}};
  PickUp();
  // Every meeting takes the met thing out of the live list at once, under the finder's feet.
  class Remover final : public ICurrentSelectedTool {
   public:
    explicit Remover(SomethingBadOnFaceList& l) : list(l) {}
    engine::Ref<ToolsActive> LastToolDragging() const override { return {}; }
    void SetLastToolDragging(engine::Ref<ToolsActive>) override {}
    engine::Ref<FaceCareToolOnTable> LastPickedToolOnTable() const override { return {}; }
    void SetLastPickedToolOnTable(engine::Ref<FaceCareToolOnTable>) override {}
    void OnMeetSomethingBad(IBadOnFace* bad) override {
      ++met;
      // Walking the live list by index would skip things here: with item 0 removed, item 1 takes
      // its place and index 1 is already the third spot, giving two meetings instead of three.
      list.RemoveSomethingBad(bad, false);
    }
    SomethingBadOnFaceList& list;
    int met = 0;
  } remover(list);
  EventBus::Subscribe(&remover);
  MoveTo({0, 0});
  EXPECT_EQ(remover.met, 3);
  EXPECT_EQ(pair.tool->fights.size(), 3u);
  EXPECT_TRUE(list.GetBadByType(BadType::Acne)->empty());
}

TEST_F(HitFinder, ADyingThingIsNotMetAgain) {
  Acne& spot = Spawn<Acne>(0, 0);
  Frames(1);
  PickUp();
  // With one health left a single strike starts the death, and no frame runs before the moves, so
  // the spot has had no time to disappear.
  spot.CurrentHealth = 1;
  spot.OnStruck();
  MoveTo({0, 0});
  MoveTo({0.1f, 0});
  EXPECT_TRUE(pair.tool->fights.empty());
}

TEST_F(HitFinder, TheToolGlidesBackToItsSlotAndTellsTheIcon) {
  PickUp();
  MoveTo({3, 4});
  mover.OnEndDrag({3, 4, 0});
  EXPECT_TRUE(pair.tool->IsMovingToPlace);
  Seconds(3);
  EXPECT_FALSE(pair.tool->IsMovingToPlace);
  EXPECT_EQ(pair.icon->backOnTable, 1);
  const engine::Vec3 at = pair.tool->transform().position();
  EXPECT_NEAR(at.x, 0, 1e-4);
  EXPECT_NEAR(at.y, -8, 1e-4);
}

TEST_F(HitFinder, PickingTheToolAgainDuringItsGlideStopsItOnTheReturnPoint) {
  PickUp();
  MoveTo({3, 4});
  mover.OnEndDrag({3, 4, 0});
  Frames(10);
  PickUp();
  EXPECT_FALSE(pair.tool->IsMovingToPlace);
  const engine::Vec3 local = pair.tool->transform().localPosition();
  EXPECT_EQ(local.x, 0);
  EXPECT_EQ(local.y, 0);
  Seconds(2);
  EXPECT_EQ(pair.icon->backOnTable, 0);
}

TEST_F(HitFinder, MovesDuringAFightArePutTogetherWhenItEnds) {
  PickUp();
  pair.tool->IsFightNow = true;
  MoveTo({1, 0});
  // The tool's own MoveTo takes a displacement, so the two held moves add up to 1 + 1 = 2 in x
  // once the fight ends.
  pair.tool->MoveTo({1, 0});
  EXPECT_NEAR(pair.tool->transform().position().x, 0, 1e-5);
  pair.tool->IsFightNow = false;
  Frames(2);
  EXPECT_NEAR(pair.tool->transform().position().x, 2, 1e-5);
}

}  // namespace
}  // namespace game::testing

// Dark circles and the eye tools: the circles are met only over a free eye, take their two eye points
// from the registry, and fade out with their sides freed again after the healing time; patches go left
// first and then right mirrored wherever they are dropped, a cucumber slice goes to the nearer eye (a
// tie to the right), pieces are laid only where a drag ends, and the slices keep the eyes closed until
// the pair has healed.

#include <gtest/gtest.h>

#include <set>

#include "care/BadGeneration.h"
#include "care/EyeCircleTools.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

class DollEyes final : public IDollSkinningCare {
 public:
  void OnToolsClosingEyes(bool isActiveNow) override { closingTool = isActiveNow; }
  void OnActiveSlotsChanged(bool) override {}
  void OnToolRequiresGlasses(bool) override {}
  void OnBlockingObjectEyes(IEyesOpeningBlocker* blocker, bool isActive) override {
    if (isActive) {
      blockers.insert(blocker);
    } else {
      blockers.erase(blocker);
    }
  }
  void ShowBlush() override {}
  void StartShine() override {}
  bool Open() const { return !closingTool && blockers.empty(); }
  bool closingTool = false;
  std::set<IEyesOpeningBlocker*> blockers;
};

class EyeCircles : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&registry);
    EventBus::Subscribe(&eyes);
    EventBus::Subscribe(&selected);
    EventBus::Subscribe(&mover);
    EventBus::Subscribe(&finder);
  }
  void EyePoint(SidesEnum side, float x) {
    engine::GameObject& p = engine.scene().CreateGameObject("eye");
    p.transform().SetPosition({x, 2, 0});
    p.SetActive(false);
    auto& marker = p.AddComponent<SomethingBadOnFacePoint>();
    marker.marker = SpawnMarker::PointOfTreatmentWithCucumbersOrPatches;
    marker.sidesEnum = side;
    p.SetActive(true);
  }
  /// Eye points at (-1, 2) and (1, 2), then the circles (eye boxes of +-0.5).
  BadCircle& Circles() {
    EyePoint(SidesEnum::LeftSide, -1);
    EyePoint(SidesEnum::RightSide, 1);
    Frames(1);
    return Spawn<BadCircle>(0, 2, "circles");
  }
  template <class Tool, class Icon, class Piece>
  ToolPair<Tool, Icon> Make() {
    auto pair = ToolPair<Tool, Icon>::Make(engine.scene(), {0, -8, 0});
    engine::Transform& toolTransform = pair.tool->transform();
    engine::GameObject& pictureObject = engine.scene().CreateGameObject("picture", &toolTransform);
    auto& picture = pictureObject.AddComponent<engine::SpriteRenderer>();
    picture.sprite = SquareSprite(20);
    pair.tool->spriteRenderer = &picture;
    engine::GameObject& piece = engine.scene().CreateTemplate("piece");
    auto& piecePicture = piece.AddComponent<engine::SpriteRenderer>();
    piecePicture.sprite = SquareSprite(20);
    auto& healing = piece.AddComponent<Piece>();
    healing.spriteRenderer = &piecePicture;
    pair.tool->healingBadCircle = &healing;
    return pair;
  }
  /// Picks the tool up, moves it over the points and lets go at the last one.
  void DropAt(FaceCareToolOnTable& icon, ToolsActive& tool, const std::vector<engine::Vec2>& path) {
    EntityBehaviour* moving = nullptr;
    mover.SetEntity(&icon, moving);
    mover.OnBeginDrag({0, 0, 0});
    for (engine::Vec2 p : path) {
      const engine::Vec2 at = tool.WorkingPoint();
      mover.OnDrag({p.x - at.x, p.y - at.y, 0});
    }
    mover.OnEndDrag({path.back().x, path.back().y, 0});
    Frames(2);
  }
  static engine::Transform* EyeOf(HealingBadCircle& piece) { return piece.transform().parent(); }

  BadAreasAndPointsList registry;
  DollEyes eyes;
  CurrentSelectedTool selected;
  ToolsMover mover{ToolsMoverData{}, selected};
  FounderBadEntity finder;
};

TEST_F(EyeCircles, TheCirclesAreMetOverAFreeEyeOnlyAndTakeTheTwoEyePoints) {
  BadCircle& circles = Circles();
  ASSERT_NE(circles.LeftPoint(), nullptr);
  EXPECT_EQ(circles.LeftPoint()->Side(), SidesEnum::LeftSide);
  EXPECT_TRUE(registry.PointsWithSide(SpawnMarker::PointOfTreatmentWithCucumbersOrPatches).empty());
  struct Case {
    engine::Vec2 p;
    bool in;
  };
  for (const Case& c : {Case{{-1, 2}, true}, Case{{-0.5f, 2.5f}, true}, Case{{0, 2}, false}, Case{{1.5f, 2}, true},
                        Case{{1.51f, 2}, false}}) {
    EXPECT_EQ(circles.InArea(c.p), c.in) << c.p.x << "," << c.p.y;
  }
  circles.RemoveFromPointList(SidesEnum::LeftSide);
  circles.RemoveFromPointList(SidesEnum::LeftSide);
  EXPECT_FALSE(circles.InArea(engine::Vec2{-1, 2}));
  EXPECT_TRUE(circles.InArea(engine::Vec2{1, 2}));
}

TEST_F(EyeCircles, WithoutTwoEyePointsTheCirclesStayListedButCannotBeMet) {
  EyePoint(SidesEnum::LeftSide, -1);
  Frames(1);
  BadCircle& circles = Spawn<BadCircle>(0, 2);
  EXPECT_EQ(list.GetBadByType(BadType::BadCircle)->size(), 1u);
  EXPECT_FALSE(circles.InArea(engine::Vec2{-1, 2}));
  EXPECT_EQ(circles.LeftPoint(), nullptr);
}

TEST_F(EyeCircles, SlowDestroyFadesTheCirclesOutAndAFadeStartedDuringItStillEndsInOneDestruction) {
  BadCircle& circles = Circles();
  engine::Ref<BadCircle> ref(&circles);
  circles.RemoveFromPointList(SidesEnum::LeftSide);
  circles.RemoveFromPointList(SidesEnum::RightSide);
  circles.SlowDestroy(2);
  Seconds(1);
  circles.SlowDestroy(2);  // a second fade while the first runs: still destroyed once
  EXPECT_GT(circles.spriteRenderer->color.a, 0.0f);
  EXPECT_LT(circles.spriteRenderer->color.a, 1.0f);
  EXPECT_TRUE(circles.IsActiveNow());
  Seconds(1.1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(list.GetBadByType(BadType::BadCircle)->empty());
  Seconds(1.1);  // the second fade's end finds nothing left to destroy
}

TEST_F(EyeCircles, PatchesGoLeftFirstThenRightMirroredWhereverTheyAreDropped) {
  Circles();
  auto pair = Make<PatchesActive, PatchesOnTable, HealingPatches>();
  Frames(1);
  // Moving over the circles lays nothing; letting go elsewhere sends the tool back.
  DropAt(*pair.icon, *pair.tool, {{1, 2}, {1.1f, 2}, {5, 5}});
  EXPECT_TRUE(pair.tool->_healingPatches.empty());
  Seconds(3);
  // Dropped on the right eye, the first patch still goes left.
  DropAt(*pair.icon, *pair.tool, {{1, 2}});
  ASSERT_EQ(pair.tool->_healingPatches.size(), 1u);
  HealingPatches* first = dynamic_cast<HealingPatches*>(pair.tool->_healingPatches[0].Get());
  EXPECT_EQ(EyeOf(*first)->position().x, -1.0f);
  EXPECT_FALSE(first->spriteRenderer->flipX);
  EXPECT_EQ(pair.tool->transform().localPosition().x, 0.0f) << "put back on its point at once";
  EXPECT_FALSE(pair.tool->spriteRenderer->enabled());
  DropAt(*pair.icon, *pair.tool, {{-1, 2}});
  EXPECT_TRUE(pair.tool->spriteRenderer->flipX) << "the tool is mirrored from its second drag on";
  ASSERT_EQ(pair.tool->_healingPatches.size(), 2u);
  HealingPatches* second = dynamic_cast<HealingPatches*>(pair.tool->_healingPatches[1].Get());
  EXPECT_EQ(EyeOf(*second)->position().x, 1.0f);
  EXPECT_TRUE(second->spriteRenderer->flipX);
  Seconds(1);
  EXPECT_NEAR(second->transform().localPosition().x, 0.0f, 1e-4) << "glided onto its eye";
  engine::Ref<HealingBadCircle> piece(second);
  Seconds(1.1);
  EXPECT_TRUE(pair.tool->_healingPatches.empty());
  Seconds(1.1);
  EXPECT_FALSE(piece) << "slid down and gone";
  EXPECT_TRUE(list.GetBadByType(BadType::BadCircle)->empty());
}

TEST_F(EyeCircles, ASliceGoesToTheNearerEyeATieToTheRightAndTheEyesStayClosedUntilThePairHeals) {
  BadCircle& circles = Circles();
  auto pair = Make<CucumberActive, CucumberOnTable, HealingCucumber>();
  Frames(1);
  DropAt(*pair.icon, *pair.tool, {{0.3f, 2}, {0, 2.1f}, {0, 2}});  // exactly between the eyes: not over a box
  EXPECT_TRUE(pair.tool->_healingCucumbers.empty());
  EXPECT_TRUE(eyes.Open());
  Seconds(3);
  // Dropped on the inner edge of the right eye's box, nearer the right eye.
  DropAt(*pair.icon, *pair.tool, {{0.5f, 2}});
  ASSERT_EQ(pair.tool->_healingCucumbers.size(), 1u);
  EXPECT_EQ(EyeOf(*pair.tool->_healingCucumbers[0])->position().x, 1.0f);
  EXPECT_EQ(circles.FreeSides(), (std::vector<SidesEnum>{SidesEnum::LeftSide}));
  EXPECT_FALSE(eyes.Open()) << "a lying slice keeps the eyes closed";
  DropAt(*pair.icon, *pair.tool, {{1, 2}});  // the right eye holds a slice: nothing is laid
  EXPECT_EQ(pair.tool->_healingCucumbers.size(), 1u);
  Seconds(3);
  EXPECT_FALSE(eyes.Open());
  DropAt(*pair.icon, *pair.tool, {{-0.9f, 2}});
  EXPECT_EQ(EyeOf(*pair.tool->_healingCucumbers[1])->position().x, -1.0f);
  Seconds(1.9);
  EXPECT_FALSE(eyes.Open());
  Seconds(0.2);
  EXPECT_TRUE(eyes.Open()) << "open when the pair has healed";
}

TEST_F(EyeCircles, AnEquallyDistantSliceGoesRight) {
  Circles();
  Frames(1);
  engine::GameObject& at = engine.scene().CreateGameObject("slice");
  at.transform().SetPosition({0, 2, 0});
  at.SetActive(false);
  auto& slice = at.AddComponent<HealingCucumber>();
  at.SetActive(true);
  slice.FindParent();
  EXPECT_EQ(EyeOf(slice)->position().x, 1.0f);
}

}  // namespace
}  // namespace game::testing

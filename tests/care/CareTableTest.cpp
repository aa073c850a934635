/*
 * Checks how a care table lays its slots out in pages, slides them, judges them clear and destroys
 * them. Build gives ToolsController one list of slot templates per page, with the table as parent,
 * and then sets the starting page. The tests read the result from the x positions of the table's
 * children, from the mouth events a recording doll gets over the EventBus, and from the
 * CreatedSlotsList behind the controller. A slide needs simulated time to pass before its end can
 * be checked.
 */
#include <gtest/gtest.h>

#include "care/CareTable.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

/// A slot template like the tools folder holds: the slot, its icon, its return point and its tool.
template <class Slot = SlotOnTable>
engine::Ref<SlotOnTable> SlotTemplate(engine::Scene& scene, BadType target, float x) {
  engine::GameObject& root = scene.CreateTemplate("slot");
  root.transform().SetLocalPosition({x, 0, 0});
  Slot& slot = root.AddComponent<Slot>();
  // The return point and the icon hang under the root and the tool under the point, so a copy of
  // the root brings the whole set along.
  engine::GameObject& point = scene.CreateGameObject("point", &root.transform());
  RecordingTool& tool = scene.CreateGameObject("tool", &point.transform()).AddComponent<RecordingTool>();
  TestIcon& icon = scene.CreateGameObject("icon", &root.transform()).AddComponent<TestIcon>();
  icon.target = target;
  slot.setOfTools.toolOnTable = &icon;
  slot.setOfTools.toolActive = &tool;
  slot.pointToReturn = &point;
  return &slot;
}

// Keeps only the mouth events, in order, so comparing the whole vector also catches a missing or
// doubled one.
class RecordingDoll final : public IDollSkinningCare {
 public:
  void OnToolsClosingEyes(bool) override {}
  void OnActiveSlotsChanged(bool open) override { mouth.push_back(open); }
  void OnToolRequiresGlasses(bool) override {}
  void OnBlockingObjectEyes(IEyesOpeningBlocker*, bool) override {}
  void ShowBlush() override {}
  void StartShine() override {}
  std::vector<bool> mouth;
};

class CareTable : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    controller.SubscribeComponent();
    // The doll must be listening before Build, whose starting page already brings the first mouth
    // event.
    EventBus::Subscribe(&doll);
    table = &engine.scene().CreateGameObject("table");
  }
  /// Three pages: acne and dirt, then a mouth slot, then rash.
  void Build(int startPage) {
    engine::Scene& s = engine.scene();
    controller.CreateObjects({{SlotTemplate(s, BadType::Acne, 0), SlotTemplate(s, BadType::Dirt, 3)},
                              {SlotTemplate<SlotRequiringOpenMouth>(s, BadType::Caries, 0)},
                              {SlotTemplate(s, BadType::Rash, 1)}},
                             nullptr, &table->transform());
    controller.CreatedSlotsList().SetActiveSlots(startPage);
  }
  std::vector<float> Xs() {
    std::vector<float> xs;
    for (engine::Transform* child : table->transform().children()) xs.push_back(child->localPosition().x);
    return xs;
  }

  ToolsController controller{ToolsMoverData{}, CreatedSlotsListData{20}};
  RecordingDoll doll;
  engine::GameObject* table = nullptr;
};

TEST_F(CareTable, PagesLieTwentyUnitsApartFromTheRequestedOne) {
  Build(0);
  // Page 2 starts at 2 * 20 and its slot stands 1 further, which gives 41.
  EXPECT_EQ(Xs(), (std::vector<float>{0, 3, 20, 41}));
  EXPECT_EQ(doll.mouth, (std::vector<bool>{false}));
}

TEST_F(CareTable, StartingOnTheLastPagePutsTheFirstFortyUnitsLeft) {
  Build(2);
  // Page 0 lies (0 - 2) * 20 = -40 away, so its slots at 0 and 3 land on -40 and -37.
  EXPECT_EQ(Xs(), (std::vector<float>{-40, -37, -20, 1}));
}

TEST_F(CareTable, NextTwiceQuicklySlidesTwoPagesOneAfterTheOther) {
  Build(0);
  auto& slots = static_cast<CreatedSlotsList&>(controller.CreatedSlotsList());
  slots.DisplaceSlotsLeft();
  slots.DisplaceSlotsLeft();
  Frames(1);
  EXPECT_EQ(slots.CurrentScreen(), 1);
  Seconds(1.2);
  // The first slide has ended (the doll heard of page 1) and the second has begun.
  EXPECT_EQ(slots.CurrentScreen(), 2);
  // CurrentScreen changes as a slide begins, but the doll hears of a page only when its slide
  // ends, so the event for page 2 is still missing.
  EXPECT_EQ(doll.mouth, (std::vector<bool>{false, true}));
  Seconds(1.2);
  EXPECT_EQ(slots.CurrentScreen(), 2);
  EXPECT_EQ(Xs(), (std::vector<float>{-40, -37, -20, 1}));
  EXPECT_EQ(doll.mouth, (std::vector<bool>{false, true, false}));
}

TEST_F(CareTable, APageIsClearOnlyWhenItAndEveryEarlierPageAreClear) {
  Build(0);
  auto& slots = static_cast<CreatedSlotsList&>(controller.CreatedSlotsList());
  auto list = [](size_t n) {
    auto l = std::make_shared<BadList>();
    l->resize(n);
    return l;
  };
  // Rash gets no entry at all, which differs from an empty list and matters in the last step.
  BadMap map{{BadType::Acne, list(0)}, {BadType::Dirt, list(0)}, {BadType::Caries, list(1)}};
  // Caries still holds one, but page 1 lies after the current page and is not counted.
  EXPECT_TRUE(slots.CheckAgainstOnCurrentScreen(map));
  slots.SetActiveSlots(1);
  EXPECT_FALSE(slots.CheckAgainstOnCurrentScreen(map));
  map[BadType::Caries] = list(0);
  map[BadType::Acne] = list(2);
  EXPECT_FALSE(slots.CheckAgainstOnCurrentScreen(map));
  map[BadType::Acne] = list(0);
  EXPECT_TRUE(slots.CheckAgainstOnCurrentScreen(map));
  // A target kind of which nothing was ever listed never counts as cleared.
  slots.SetActiveSlots(2);
  EXPECT_FALSE(slots.CheckAgainstOnCurrentScreen(map));
}

TEST_F(CareTable, CreatedSlotsHaveTheirOwnToolAndReturnPointAndAreDestroyedAtTheEnd) {
  Build(0);
  auto& slots = static_cast<CreatedSlotsList&>(controller.CreatedSlotsList());
  ASSERT_EQ(slots.Slots().size(), 4u);
  SlotOnTable* first = slots.Slots()[0].second.Get();
  FaceCareToolOnTable* icon = first->setOfTools.toolOnTable.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->gameObject().isTemplate());
  EXPECT_EQ(icon->ToolActive.Get(), first->setOfTools.toolActive.Get());
  EXPECT_EQ(icon->PointToReturn.Get(), first->pointToReturn.Get());
  // Taken before the destruction because it turns false with its object, while the plain pointers
  // above would dangle.
  engine::Ref<SlotOnTable> kept(first);
  controller.DestroyObjects();
  Frames(1);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(slots.Slots().empty());
}

}  // namespace
}  // namespace game::testing

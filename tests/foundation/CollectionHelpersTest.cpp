/*
 * Covers small helpers for lists, maps, sorting, flags, object creation and queued actions. The
 * list updater and the object creation tests work on a bare scene made current for the test,
 * without an engine or frames; the others use plain containers. Where a helper changes its input
 * in place, the tests also check what must stay untouched.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/ActionQueue.h"
#include "foundation/helpers/CollectionHelpers.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "foundation/helpers/QuickSort.h"

namespace game {
namespace {

// Records the last datum applied to it; -1 marks a cell that has not been filled.
class Cell : public engine::ComponentT<Cell> {
 public:
  int shown = -1;
};

// Starts each test with a container of three children, each carrying a Cell.
class ListContentUpdaterTest : public ::testing::Test {
 protected:
  ListContentUpdaterTest() {
    container = &scene.CreateGameObject("Container").transform();
    for (int k = 0; k < 3; ++k) scene.CreateGameObject("Child" + std::to_string(k), container).AddComponent<Cell>();
  }
  std::vector<engine::GameObject*> Children() const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : container->children()) out.push_back(&t->gameObject());
    return out;
  }
  engine::Scene scene;
  // Declared after the scene, so it is destroyed first and the scene is no longer current when it
  // goes away.
  engine::Scene::ScopedCurrent current{scene};
  engine::Transform* container = nullptr;
};

// Five values on three children: the first three reuse what is there and two copies are appended.
// Two values then leave five children with the last three hidden, so hidden children act as a
// reserve for later updates.
TEST_F(ListContentUpdaterTest, ReusesChildrenByPositionThenCopiesAndLaterHidesTheSurplus) {
  auto apply = [](int datum, Cell* view) { view->shown = datum; };
  auto views = ListContentUpdater::UpdateContent<Cell>(*container, std::vector<int>{10, 11, 12, 13, 14}, apply);
  ASSERT_EQ(views.size(), 5u);
  auto children = Children();
  ASSERT_EQ(children.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(&views[k]->gameObject(), children[k]) << k;  // copies follow the existing children
    EXPECT_EQ(views[k]->shown, static_cast<int>(10 + k));
    EXPECT_TRUE(children[k]->activeSelf());
  }
  auto fewer = ListContentUpdater::UpdateContent<Cell>(*container, std::vector<int>{1, 2}, apply);
  ASSERT_EQ(fewer.size(), 2u);
  children = Children();
  ASSERT_EQ(children.size(), 5u);  // nothing destroyed
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(children[k]->activeSelf(), k < 2) << k;
  // A later, longer update shows the hidden children again before copying.
  ListContentUpdater::UpdateContent<Cell>(*container, std::vector<int>{1, 2, 3, 4}, apply);
  EXPECT_EQ(Children().size(), 5u);
  EXPECT_TRUE(Children()[3]->activeSelf());
  EXPECT_FALSE(Children()[4]->activeSelf());
}

// With no data the children are hidden, not removed. A container without children has nothing to
// copy from, so the updater warns, returns no views and does not call the callback.
TEST_F(ListContentUpdaterTest, EmptyDataHidesEverythingAndAnEmptyContainerOnlyWarns) {
  auto views = ListContentUpdater::UpdateContent<Cell>(*container, std::vector<int>{});
  EXPECT_TRUE(views.empty());
  for (auto* child : Children()) EXPECT_FALSE(child->activeSelf());

  engine::Transform& empty = scene.CreateGameObject("Empty").transform();
  engine::ScopedLogCapture log;
  bool applied = false;
  auto none = ListContentUpdater::UpdateContent<Cell>(empty, std::vector<int>{1},
                                                      [&](int, Cell*) { applied = true; });
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(applied);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "must have one element"));
}

// The flag decides only the shared key "b": false keeps 2, true replaces it with 20. The new key
// "c" is added either way.
TEST(DictionaryExtensionsTest, MergeKeepsOrReplacesExistingEntries) {
  std::map<std::string, int> target{{"a", 1}, {"b", 2}};
  const std::map<std::string, int> source{{"b", 20}, {"c", 30}};
  // A copy is merged first, so that the second merge starts from the same original entries.
  auto keep = target;
  DictionaryExtensions::Merge(keep, source, false);
  EXPECT_EQ(keep, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 30}}));
  DictionaryExtensions::Merge(target, source, true);
  EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 20}, {"c", 30}}));
}

struct Item final : IItemHaveID {
  Item(int i, char t) : id(i), tag(t) {}
  int ID() const override { return id; }
  int id;
  char tag;
};

// Passing -1 for both bounds sorts the whole list, including an empty one. The cases cover one
// element, duplicates, equal ids and reversed order; only ids are compared, so nothing is said
// about the order of equal items.
TEST(QuickSortTest, SortsByIdInPlace) {
  QuickSort sorter;
  std::vector<Item> empty;
  sorter.Sort(empty, -1, -1);
  EXPECT_TRUE(empty.empty());
  std::vector<std::vector<int>> cases{{1}, {2, 1}, {5, 3, 9, 1, 7, 3, 0, 12, 3}, {4, 4, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1}};
  for (const auto& ids : cases) {
    std::vector<Item> items;
    for (int id : ids) items.emplace_back(id, 'x');
    sorter.Sort(items, -1, -1);
    auto sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> got;
    for (const auto& it : items) got.push_back(it.id);
    EXPECT_EQ(got, sorted);
  }
  // A sub-range leaves the rest alone.
  std::vector<Item> part{{9, 'a'}, {3, 'b'}, {2, 'c'}, {1, 'd'}};
  // Both bounds are included: positions 1 to 3 hold 3, 2, 1 and become 1, 2, 3, while the 9 in
  // front stays although it is the largest.
  sorter.Sort(part, 1, 3);
  EXPECT_EQ(part[0].id, 9);
  EXPECT_EQ(part[1].id, 1);
  EXPECT_EQ(part[3].id, 3);
}

TEST(SlicerLinkedListTest, TakesNeighboursNearestFirst) {
  const std::list<int> list{1, 2, 3, 4, 5};
  auto third = std::next(list.begin(), 2);
  using L = std::list<int>;
  // A count of 0 still returns one neighbour.
  EXPECT_EQ(SlicerLinkedList::GetPartLinkedList(list, third, SidesEnum::RightSide, 0), (L{4}));
  // A count beyond the end returns what there is. The left side is walked away from the start
  // element, hence 2 before 1.
  EXPECT_EQ(SlicerLinkedList::GetPartLinkedList(list, third, SidesEnum::LeftSide, 5), (L{2, 1}));
  EXPECT_EQ(SlicerLinkedList::GetPartLinkedList(list, third, SidesEnum::RightSide, 2), (L{4, 5}));
  EXPECT_TRUE(SlicerLinkedList::GetPartLinkedList(list, std::prev(list.end()), SidesEnum::RightSide, 1).empty());
  try {
    // No side is an error, and its message must name the parameter and the value 0.
    SlicerLinkedList::GetPartLinkedList(list, third, SidesEnum::None, 1);
    FAIL() << "expected a side error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("'side'"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("0"), std::string::npos);
  }
}

// Powers of two, so each flag has its own bit and A with B gives 3.
enum class Flags { None = 0, A = 1, B = 2, C = 4 };

TEST(EnumFlagExtensionsTest, SetClearToggle) {
  Flags ab = EnumFlagExtensions::SetFlag(Flags::A, Flags::B);
  EXPECT_EQ(static_cast<int>(ab), 3);
  // Clearing a flag that is not set changes nothing, and toggling the same flag twice gives back
  // the start value.
  EXPECT_EQ(EnumFlagExtensions::ClearFlag(ab, Flags::C), ab);
  EXPECT_EQ(EnumFlagExtensions::ClearFlag(ab, Flags::A), Flags::B);
  EXPECT_EQ(EnumFlagExtensions::ToggleFlag(EnumFlagExtensions::ToggleFlag(ab, Flags::C), Flags::C), ab);
}

// Copies of a template's component bring their whole object along, with field values such as shown
// = 5. GetOrCreateComponent returns a component that is already there and adds one only when it is
// absent.
TEST(EntityCreatorTest, CopiesUnderParentOrAtRoot) {
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::GameObject& templ = scene.CreateTemplate("Tmpl");
  templ.transform().SetLocalPosition({1, 2, 0});
  Cell& cell = templ.AddComponent<Cell>();
  cell.shown = 5;
  engine::GameObject& parent = scene.CreateGameObject("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  Cell& under = EntityCreator::CreateEntity(cell, &parent.transform());
  EXPECT_EQ(under.transform().parent(), &parent.transform());
  // The copy keeps the template's local x of 1 under the parent at 10; keeping the world position
  // instead would have made it -9.
  EXPECT_FLOAT_EQ(under.transform().localPosition().x, 1.0f);
  EXPECT_EQ(under.shown, 5);
  Cell& root = EntityCreator::CreateEntity(cell, nullptr);
  EXPECT_EQ(root.transform().parent(), nullptr);
  auto many = EntityCreator::CreateEntities(std::vector<Cell*>{&cell, &cell}, &parent.transform());
  ASSERT_EQ(many.size(), 2u);
  EXPECT_NE(many[0], many[1]);
  // The first copy plus the two from the list; the one created with a null parent is not among
  // them.
  EXPECT_EQ(parent.transform().childCount(), 3);
  EXPECT_EQ(&SceneObjectExtension::GetOrCreateComponent<Cell>(under.gameObject()), &under);
  EXPECT_EQ(parent.GetComponent<Cell>(), nullptr);
  Cell& made = SceneObjectExtension::GetOrCreateComponent<Cell>(parent);
  EXPECT_EQ(parent.GetComponent<Cell>(), &made);
  EXPECT_EQ(&ComponentExtension::GetOrCreateComponent<Cell>(made), &made);
  EXPECT_EQ(parent.GetComponents<Cell>().size(), 1u);
}

// Each Advance passes its argument along with the next item in the order pushed: "a" gets 0 and
// "b" gets 1. The calls with 2 and 3 find the queue empty and notify the completion listeners
// instead.
TEST(ActionQueueTest, AdvanceHandsItemsOutThenCompletes) {
  ActionQueue<std::string, int> queue;
  std::vector<std::string> seen;
  int completions = 0;
  queue.OnNext([&](const std::string& item, int result) { seen.push_back(item + ":" + std::to_string(result)); });
  int token = queue.AddCompletionListener([&] { ++completions; });
  queue.push("a");
  queue.push("b");
  queue.Advance(0);
  queue.Advance(1);
  queue.Advance(2);
  queue.Advance(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:0", "b:1"}));
  EXPECT_EQ(completions, 2);  // once per Advance on an empty queue
  // After removal by token, another Advance on the empty queue no longer reaches the listener.
  queue.RemoveCompletionListener(token);
  queue.Advance(4);
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace game

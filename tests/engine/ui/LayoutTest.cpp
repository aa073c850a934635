/*
 * Checks where the vertical, horizontal and grid layout groups place their children and how a
 * content size fitter sizes the group. Each test builds a parent with children, sets padding,
 * spacing and size rules, rebuilds the layout and compares each child's rectangle, measured from
 * the parent's bottom-left corner. Changes to a group or child are followed by another rebuild
 * before anything is read. The last test leaves the rebuild to the renderer and checks pixels
 * instead.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

using Layout = UiFixture;

/// A child's rectangle in its parent's space (bottom-left origin of the parent rectangle).
Rect InParent(const RectTransform& child) {
  // The child's corner is its local position plus its rect's offset. Taking off the corner of the
  // parent's rect moves the origin from the parent's pivot to its bottom-left. Rotation and scale
  // are not taken into account.
  const Rect parent = child.ParentRect()->rect();
  const Vec3 p = child.transform().localPosition();
  const Rect r = child.rect();
  return {p.x + r.x - parent.x, p.y + r.y - parent.y, r.width, r.height};
}

TEST_F(Layout, VerticalGroupStacksChildrenTopDownWithPaddingAndSpacing) {
  RectTransform& list = AddRect("list", {0, 0, 100, 200});
  auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
  // The values are left, right, top and bottom: rows are 100 - 5 - 5 = 90 wide, and the first
  // starts at 200 - 10 - 20 = 170. Each next row lies its own height plus 4 lower.
  group.padding = {5, 5, 10, 0};
  group.spacing = 4;
  group.childControlWidth = true;
  group.childControlHeight = true;
  // Without this the rows would share the spare height instead of keeping their preferred one.
  group.childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (float h : {20.0f, 30.0f, 40.0f}) {
    RectTransform& row = AddRect("row", {0, 0, 10, 10}, &list);
    row.gameObject().AddComponent<LayoutElement>().preferredHeight = h;
    rows.push_back(&row);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_EQ(InParent(*rows[0]), (Rect{5, 170, 90, 20}));  // 10 below the top
  EXPECT_EQ(InParent(*rows[1]), (Rect{5, 136, 90, 30}));
  EXPECT_EQ(InParent(*rows[2]), (Rect{5, 92, 90, 40}));
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(list, 1), 10 + 20 + 4 + 30 + 4 + 40);

  // Spare room goes to flexible children by weight.
  rows[2]->gameObject().GetComponent<LayoutElement>()->flexibleHeight = 1;
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // The content needs 108 of 200, so the one flexible row takes all 92 left over and grows to 132.
  EXPECT_FLOAT_EQ(rows[2]->height(), 40 + (200 - 108));
}

TEST_F(Layout, HorizontalGroupAlignsChildrenItDoesNotSize) {
  RectTransform& bar = AddRect("bar", {0, 0, 200, 50});
  auto& group = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
  group.spacing = 10;
  group.childAlignment = TextAnchor::MiddleCenter;
  RectTransform& a = AddRect("a", {0, 0, 40, 20}, &bar);
  RectTransform& b = AddRect("b", {0, 0, 60, 30}, &bar);
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  // 110 units of content centred in 200: starts at 45.
  EXPECT_EQ(InParent(a), (Rect{45, 15, 40, 20}));
  // b follows a at 45 + 40 + 10 = 95, and each child is centred by its own height: (50 - 30) / 2 =
  // 10.
  EXPECT_EQ(InParent(b), (Rect{95, 10, 60, 30}));
  b.gameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
  // Only a is left, without spacing: (200 - 40) / 2 = 80.
  EXPECT_EQ(InParent(a).x, 80) << "inactive children take no room";
}

TEST_F(Layout, GridFillsRowsOfCellsAndFitterSizesTheContent) {
  RectTransform& grid = AddRect("grid", {0, 0, 100, 10});
  // Anchors and pivot at the top left keep the top edge in place when the fitter changes the
  // height.
  grid.SetAnchors({0, 1}, {0, 1});
  grid.SetPivot({0, 1});
  auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
  layout.cellSize = {30, 20};
  layout.spacing = {5, 5};
  layout.padding = {2, 0, 3, 0};
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = 2;
  auto& fitter = grid.gameObject().AddComponent<ContentSizeFitter>();
  fitter.verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&AddRect("cell", {0, 0, 1, 1}, &grid));
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  EXPECT_FLOAT_EQ(grid.height(), 3 + 3 * 20 + 2 * 5) << "three rows";
  // Children are measured from the bottom while the grid fills from the top, so the expected rows
  // are counted down from the fitted height of 73.
  const float top = grid.height();
  EXPECT_EQ(InParent(*cells[0]), (Rect{2, top - 3 - 20, 30, 20}));
  EXPECT_EQ(InParent(*cells[1]), (Rect{37, top - 3 - 20, 30, 20}));
  EXPECT_EQ(InParent(*cells[2]), (Rect{2, top - 3 - 45, 30, 20}));
  EXPECT_EQ(InParent(*cells[4]), (Rect{2, top - 3 - 70, 30, 20}));

  layout.constraint = GridLayoutGroup::Constraint::Flexible;  // as many columns as the width allows
  // Three columns need 2 + 3 * 30 + 2 * 5 = 102 of the 120 units and a fourth would need 137. Five
  // cells thus make two rows, and the third cell starts at 2 + 2 * 35 = 72.
  grid.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  EXPECT_FLOAT_EQ(InParent(*cells[2]).x, 72) << "third cell still on the first row";
  EXPECT_FLOAT_EQ(grid.height(), 3 + 2 * 20 + 5);
}

TEST_F(Layout, RendererRebuildsLayoutsBeforeDrawing) {
  RectTransform& column = AddRect("column", {0, 0, 100, 200});
  auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
  group.childControlHeight = true;
  group.childControlWidth = true;
  group.childForceExpandHeight = false;
  Image& first = AddImage("first", {0, 0, 1, 1}, Color::Red(), &column);
  first.gameObject().AddComponent<LayoutElement>().preferredHeight = 50;
  Image& second = AddImage("second", {0, 0, 1, 1}, Color::Blue(), &column);
  second.gameObject().AddComponent<LayoutElement>().preferredHeight = 50;
  // No rebuild is forced here, so drawing the frame has to do it. The rows then span y 150 to 200
  // and 100 to 150, and the sample at 75 lies below both, on the background.
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 50, 175), kRed32));
  EXPECT_TRUE(NearColor(At(*frame, 50, 125), kBlue32));
  EXPECT_TRUE(NearColor(At(*frame, 50, 75), kBlack32));
}

}  // namespace
}  // namespace engine

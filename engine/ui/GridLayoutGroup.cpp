/*
 * Works out how many columns and rows a set of equal cells needs, then places the children in
 * them. CalculateLayoutInput reports the size wanted on one axis; the height can depend on
 * ColumnCount, which in flexible mode reads the current width, so the width has to be settled
 * before the height is asked for. SetLayout derives the counts again and sets each child's
 * position and size on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::Reflect(FieldVisitor& v) {
  LayoutGroup::Reflect(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Enum("startCorner", startCorner);
  v.Enum("startAxis", startAxis);
  v.Enum("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

int GridLayoutGroup::ColumnCount(int childCount) const {
  const int count = std::max(constraintCount, 1);
  if (constraint == Constraint::FixedColumnCount) return count;
  if (constraint == Constraint::FixedRowCount) return std::max(CeilDiv(childCount, count), 1);
  const float width = Rect().width();
  // A line of n cells has n - 1 gaps, hence the extra spacing: with width 320, no padding, cells
  // of 100 and gaps of 10, 330 / 110 gives 3 columns. The small addend keeps rounding from losing
  // a column that fits exactly.
  const float fit = (width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x);
  return std::max(1, static_cast<int>(std::floor(fit)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  const int n = static_cast<int>(Children().size());
  const int count = std::max(constraintCount, 1);
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = std::max(CeilDiv(n, count), 1);
    } else {
      // Aims for a roughly square grid: 10 children prefer 4 columns, while the minimum stays at
      // 1.
      preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    const float pad = padding.horizontal();
    SetTotals(0, pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
              pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1);
    return;
  }
  int rows = 1;
  if (constraint == Constraint::FixedRowCount) {
    rows = count;
  } else {
    rows = std::max(CeilDiv(n, ColumnCount(n)), 1);
  }
  const float total = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
  SetTotals(1, total, total, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
  if (axis != 0) return;
  const auto children = Children();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = ColumnCount(n);
  int rows = 0;
  if (constraint == Constraint::FixedRowCount) {
    rows = std::max(constraintCount, 1);
  } else if (constraint == Constraint::FixedColumnCount || startAxis == StartAxis::Horizontal) {
    rows = CeilDiv(n, columns);
  } else {
    const float fit = (Rect().height() - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y);
    rows = std::max(1, static_cast<int>(std::floor(fit)));
  }
  const bool byRow = startAxis == StartAxis::Horizontal;
  const int perLine = byRow ? columns : rows;
  int usedColumns = 0, usedRows = 0;
  if (byRow) {
    // Only columns and rows in use count towards the block that is aligned: if 5 columns fit but
    // there are 2 children, the block is 2 wide.
    usedColumns = std::clamp(columns, 1, n);
    usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
  } else {
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
  }
  const Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                      usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  const int corner = static_cast<int>(startCorner);
  for (int i = 0; i < n; ++i) {
    int x = byRow ? i % perLine : i / perLine;
    int y = byRow ? i / perLine : i % perLine;
    // Odd corners are on the right, and values 2 and 3 at the bottom, so the index is mirrored: in
    // 3 used columns, 0 becomes 2.
    if (corner % 2 == 1) x = usedColumns - 1 - x;
    if (corner / 2 == 1) y = usedRows - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace engine

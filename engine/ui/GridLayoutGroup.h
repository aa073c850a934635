#pragma once
// Places the children in a grid of equal cells, filled row by row (or column by column) from a
// corner. The number of columns follows the width, or a fixed column or row count.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public ComponentT<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup&) = default;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  /// Places every cell on the width pass (both axes: the cells' size never depends on their content).
  void SetLayout(int axis) override;

  void Reflect(FieldVisitor& v) override;

 private:
  /// Columns the current width (or the constraint) allows.
  int ColumnCount(int childCount) const;
};

}  // namespace engine

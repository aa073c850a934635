#pragma once
// Layout groups place and size the children of their object. The base keeps what every group shares
// (padding, child alignment, the list of children taking part, the totals it asks of its own parent);
// HorizontalLayoutGroup and VerticalLayoutGroup put the children in a row or a column.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  /// Where the children sit when they take less room than the group has.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Gathers what the children ask on one axis (0 = width, 1 = height); children first.
  virtual void CalculateLayoutInput(int axis) = 0;
  /// Places and sizes the children on one axis.
  virtual void SetLayout(int axis) = 0;
  /// What the group asks of its own parent on one axis, as last calculated.
  LayoutSizes LayoutSize(int axis) const { return {totalMin_[axis], totalPreferred_[axis], totalFlexible_[axis]}; }

  void Reflect(FieldVisitor& v) override;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other) = default;

  /// The active children with a rectangle that do not ignore layout, in sibling order.
  std::vector<RectTransform*> Children() const;
  RectTransform& Rect() const;
  /// Offset from the group's start edge (left or top) for content `requiredSpace` long without padding.
  float GetStartOffset(int axis, float requiredSpace) const;
  float AlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
  void SetTotals(int axis, float min, float preferred, float flexible);

 private:
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Children get a share of the spare room on that axis (a flexible size of at least 1).
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  /// The group sets the children's size on that axis (else it only places them).
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Last child first.
  bool reverseArrangement = false;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

 private:
  LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
  bool vertical_;
};

class HorizontalLayoutGroup final : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() : ComponentT(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup final : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup() : ComponentT(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

}  // namespace engine

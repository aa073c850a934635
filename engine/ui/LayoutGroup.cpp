/*
 * Lays out children in a row or a column, one axis at a time. CalculateLayoutInput combines what
 * the children ask and stores it through SetTotals. Along the row or column, SetLayout reads those
 * totals back, so it has to run after the calculation for the same axis. There the room is shared
 * out between minimum, preferred and flexible sizes, while across it each child is fitted by
 * itself. Placement goes through SetChildAlongAxis, which measures from the left or top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Reflect(FieldVisitor& v) {
  v.Field("padding.left", padding.left);
  v.Field("padding.right", padding.right);
  v.Field("padding.top", padding.top);
  v.Field("padding.bottom", padding.bottom);
  v.Enum("childAlignment", childAlignment);
}

RectTransform& LayoutGroup::Rect() const { return gameObject().GetOrAddComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeInHierarchy()) continue;
    auto* rt = go.GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    // A LayoutElement that is disabled does not count, so its object stays in the layout even with
    // ignoreLayout set.
    if (auto* e = go.GetComponent<LayoutElement>(); e && e->isActiveAndEnabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// Reads the alignment as a cell of a three-by-three grid, column first: value 5 gives 5 % 3 = 2,
// so 1.0 on the width, and 5 / 3 = 1, so 0.5 on the height.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// Width 200, padding 10 + 10, content 100, alignment 0.5: the surplus is 80 and the content starts
// at 10 + 40 = 50. Content that is too long makes the surplus negative, which moves the start back
// unless the alignment is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
  const float withPadding = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = axis == 0 ? Rect().width() : Rect().height();
  const float surplus = available - withPadding;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  SetChildAlongAxis(child, axis, position, axis == 0 ? child.width() : child.height());
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  const Vec2 pivot = child.pivot();
  // Skip the write when nothing moves: each write re-places the child's whole subtree.
  if (axis == 0) {
    // The same sum SetInsetAndSizeFromParentEdge stores for this edge. The two must stay in step,
    // or the test below no longer recognises a child already in place.
    const float x = position + size * pivot.x;
    if (child.anchorMin().x == 0 && child.anchorMax().x == 0 && child.sizeDelta().x == size &&
        child.anchoredPosition().x == x) {
      return;
    }
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, position, size);
  } else {
    // Anchored positions grow upwards while layout positions grow downwards, hence the signs:
    // position 10, size 40 and pivot 0.5 give -30.
    const float y = -position - size * (1 - pivot.y);
    if (child.anchorMin().y == 1 && child.anchorMax().y == 1 && child.sizeDelta().y == size &&
        child.anchoredPosition().y == y) {
      return;
    }
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, position, size);
  }
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = std::max(min, preferred);
  totalFlexible_[axis] = flexible;
}

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v) {
  LayoutGroup::Reflect(v);
  v.Field("spacing", spacing);
  v.Field("childForceExpandWidth", childForceExpandWidth);
  v.Field("childForceExpandHeight", childForceExpandHeight);
  v.Field("childControlWidth", childControlWidth);
  v.Field("childControlHeight", childControlHeight);
  v.Field("reverseArrangement", reverseArrangement);
}

// A child whose size is not controlled asks exactly its present size. Forced expansion still gives
// it a flexible share, so its slot can be larger than the child itself.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    const float size = axis == 0 ? child.width() : child.height();
    s = {size, size, 0};
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // A row (vertical_ false) is across on axis 1, a column on axis 0.
  const bool across = vertical_ != (axis == 1);  // the axis the children do not follow each other on
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  const auto children = Children();
  for (RectTransform* child : children) {
    const LayoutSizes s = ChildSizes(*child, axis);
    if (across) {
      totalMin = std::max(totalMin, s.min + pad);
      totalPreferred = std::max(totalPreferred, s.preferred + pad);
      totalFlexible = std::max(totalFlexible, s.flexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop adds spacing after each child, one too many. Preferred sizes 30 and 50 with padding
  // 20 and spacing 10 give 20 + 40 + 60 - 10 = 110; an empty group asks just its padding.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const float size = axis == 0 ? Rect().width() : Rect().height();
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool across = vertical_ != (axis == 1);
  const float alignment = AlignmentOnAxis(axis);
  std::vector<RectTransform*> children = Children();
  // Reverses the local list, not the sibling order.
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (across) {
    const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      const LayoutSizes s = ChildSizes(*child, axis);
      // With size 200 and padding 20, a child preferring 100 gets 100, or 180 if it is flexible.
      // The inner max keeps the upper bound from falling below s.min, which std::clamp requires.
      const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(size, s.min) : s.preferred);
      const float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float own = axis == 0 ? child->width() : child->height();
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }

  const LayoutSizes totals = LayoutSize(axis);
  float position = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  const float surplus = size - totals.preferred;
  if (surplus > 0) {
    if (totals.flexible == 0) {
      // GetStartOffset adds the padding itself, so it is taken out of the total here.
      position = GetStartOffset(axis, totals.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
    } else {
      flexibleMultiplier = surplus / totals.flexible;
    }
  }
  // How far children grow from minimum to preferred: a total minimum of 100, preferred 200 and
  // size 150 give 0.5. Equal totals are skipped to avoid dividing by zero. Below the minimum the
  // factor stays 0 and the children run past the end.
  float minToPreferred = 0;
  if (totals.min != totals.preferred) {
    minToPreferred = std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
  }
  for (RectTransform* child : children) {
    const LayoutSizes s = ChildSizes(*child, axis);
    const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float own = axis == 0 ? child->width() : child->height();
      // The child keeps its own size and is aligned within its slot: slot 80, child 50 and
      // alignment 0.5 shift it by 15.
      SetChildAlongAxis(*child, axis, position + (childSize - own) * alignment);
    }
    position += childSize + spacing;
  }
}

}  // namespace engine

/*
 * Walks the active RectTransforms of a tree, once to gather sizes and once to apply them, for each
 * axis in turn. GetSizes links the two walks: groups and fitters call it and get the totals the
 * gathering walk left in each group. Both walks stop at an inactive object or one without a
 * RectTransform, so nothing below it is laid out.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A negative value means no request and leaves the result as it was.
void Take(float& into, float value) {
  if (value >= 0) into = std::max(into, value);
}

void CalculateInputs(RectTransform& rect, int axis) {
  if (!rect.gameObject().activeInHierarchy()) return;
  // Children go first because a group's totals are built from the totals of the groups inside it.
  for (Transform* child : rect.transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) CalculateInputs(*rt, axis);
  }
  for (LayoutGroup* group : rect.gameObject().GetComponents<LayoutGroup>()) {
    if (group->isActiveAndEnabled()) group->CalculateLayoutInput(axis);
  }
}

void SetLayouts(RectTransform& rect, int axis) {
  if (!rect.gameObject().activeInHierarchy()) return;
  // The fitter goes before the groups, since they divide up the width or height it sets.
  if (auto* fitter = rect.gameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled()) {
    fitter->SetLayout(axis);
  }
  for (LayoutGroup* group : rect.gameObject().GetComponents<LayoutGroup>()) {
    if (group->isActiveAndEnabled()) group->SetLayout(axis);
  }
  // Children come last: their own groups need the size this object has just given them.
  for (Transform* child : rect.transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) SetLayouts(*rt, axis);
  }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  // Width first: the height of wrapped text depends on it.
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(root, axis);
    SetLayouts(root, axis);
  }
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  LayoutSizes out{0, 0, 0};
  const GameObject& go = rect.gameObject();
  if (Graphic* g = rect.Parts().graphic; g != nullptr && g->isActiveAndEnabled()) {
    const LayoutSizes s = g->LayoutSize(axis);
    Take(out.min, s.min);
    Take(out.preferred, s.preferred);
    Take(out.flexible, s.flexible);
  }
  for (LayoutGroup* group : go.GetComponents<LayoutGroup>()) {
    if (!group->isActiveAndEnabled()) continue;
    const LayoutSizes s = group->LayoutSize(axis);
    Take(out.min, s.min);
    Take(out.preferred, s.preferred);
    Take(out.flexible, s.flexible);
  }
  // These values replace rather than compete, so they can also lower a size, and 0 counts as set.
  if (auto* e = go.GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0) out.min = min;
    if (preferred >= 0) out.preferred = preferred;
    if (flexible >= 0) out.flexible = flexible;
  }
  // With a graphic preferring 120, an element setting minimum 100 and preferred 80 ends at 100.
  // SetLayout's clamp relies on preferred not being below minimum.
  out.preferred = std::max(out.preferred, out.min);
  return out;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }

void ContentSizeFitter::SetLayout(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == FitMode::Unconstrained) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const LayoutSizes s = LayoutUtility::GetSizes(*rt, axis);
  const float size = fit == FitMode::MinSize ? s.min : s.preferred;
  const RectTransform::Axis a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
  // Writing an unchanged size would re-place the whole subtree for nothing.
  if ((axis == 0 ? rt->width() : rt->height()) != size) rt->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine

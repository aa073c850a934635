/*
 * Scales the object evenly in x and y from one side of its parent's rectangle; without a parent
 * rectangle, or with a design size of zero or less, the old scale stays.
 */
#include "menu/preview/SpineScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

float SpineScaler::ScaleFor(float side, float padding, float designSize) {
  // A side of 1300 with padding 50 and design size 12 gives 1200 / 100 / 12 = 1.
  return std::max(0.0f, side - 2 * padding) / 100 / designSize;
}

engine::Ref<engine::RectTransform> SpineScaler::FindParentRect() const {
  const engine::Transform* parent = transform().parent();
  return parent != nullptr ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

void SpineScaler::Awake() {
  parentRect = FindParentRect();
}

void SpineScaler::OnRectTransformDimensionsChange() {
  if (isActiveAndEnabled()) Apply();
}

void SpineScaler::Apply() {
  if (!parentRect) parentRect = FindParentRect();
  if (!parentRect || designSize <= 0) return;
  const engine::Rect rect = parentRect->rect();
  const float s = ScaleFor(fitByWidth ? rect.width : rect.height, padding, designSize);
  transform().SetLocalScale({s, s, 1});
}

}  // namespace game

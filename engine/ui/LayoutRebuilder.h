#pragma once
// Runs the layouts of a UI tree: for width and then for height, the sizes asked by every object are
// gathered from the leaves up, then content size fitters and layout groups place and size from the
// root down. The UI renderer rebuilds every canvas before drawing it; game code that reads sizes right
// after changing the content calls ForceRebuildLayoutImmediate.

namespace engine {

class RectTransform;
struct LayoutSizes;

class LayoutRebuilder {
 public:
  /// Lays out `root` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

/// The sizes an object asks on one axis (0 = width, 1 = height), all non-negative: the largest of its
/// graphic's and layout group's, with its LayoutElement's overriding.
struct LayoutUtility {
  static LayoutSizes GetSizes(const RectTransform& rect, int axis);
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace engine

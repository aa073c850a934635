#pragma once
// Conversions between screen pixels (origin bottom-left) and a UI rectangle's own space, through the
// canvas the rectangle belongs to (an overlay's pixels or its camera).

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct RectTransformUtility {
  /// The point of `rect`'s plane under `screenPoint`, in `rect`'s space; false when it has no canvas.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
  /// Whether the screen point lies inside the rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
  /// Where a world point of `rect`'s canvas shows on the screen.
  static Vec2 WorldToScreenPoint(const RectTransform& rect, Vec3 world);
};

}  // namespace engine

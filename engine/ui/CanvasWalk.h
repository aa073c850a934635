#pragma once
// One pass over a canvas's tree in drawing order, shared by the UI renderer and the graphic
// raycaster so both agree on what is on top, what is clipped and what the canvas groups allow.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;
class RectTransform;
class GraphicRaycaster;

/// A graphic as the walk found it.
struct UiElement {
  Graphic* graphic = nullptr;
  RectTransform* rect = nullptr;
  /// Product of the canvas group alphas above (and on) the object.
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
  /// False for the hidden graphic of a Mask: hit by the pointer, not drawn.
  bool visible = true;
  /// Screen-pixel rectangle (origin bottom-left) the graphic is clipped to, if any.
  std::optional<Rect> clip;
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// Position in drawing order within the walked canvas; higher is drawn later.
  int depth = 0;
  /// The raycaster that answers for the graphic: the one of the nearest canvas at or above it that has
  /// an enabled raycaster (null when the walk found none).
  const GraphicRaycaster* raycaster = nullptr;
};

/// Appends the enabled graphics under `canvas` (its object included) in drawing order.
void WalkCanvas(Canvas& canvas, const CanvasProjection& projection, std::vector<UiElement>& out);

/// The screen rectangle (origin bottom-left) covering `rect`'s world corners.
Rect ScreenBounds(const RectTransform& rect, const CanvasProjection& projection);

}  // namespace engine

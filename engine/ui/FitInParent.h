#pragma once
// Keeps a rectangle whole on the screen: scaled down evenly (never up) so that it and a margin on every
// side fit the area of its outermost canvas (outside a canvas: its parent's rectangle), on each frame the
// screen may have changed. A panel laid out for a tall phone then stays whole on a tablet or in a
// landscape window.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class FitInParent final : public ComponentT<FitInParent> {
 public:
  FitInParent() = default;
  FitInParent(const FitInParent&) = default;

  /// Space kept free on each side, in canvas units.
  float margin = 20;

  /// The scale that fits `size` and the margins into `space` (1 when it fits already).
  static float ScaleFor(Vec2 size, Vec2 space, float margin);
  /// Sets the scale for the screen (or the parent's rectangle) as it is now.
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

  void Reflect(FieldVisitor& v) override { v.Field("margin", margin); }
};

}  // namespace engine

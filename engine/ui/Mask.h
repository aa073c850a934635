#pragma once
// Clipping of a subtree to a rectangle. RectMask2D clips to its own rectangle; Mask does the same
// (our renderer clips with rectangles, so a Mask's graphic is not used as a shape) and can hide its own
// graphic. A scroll view's viewport carries one of these so its content shows only inside it.

#include "engine/core/Component.h"

namespace engine {

/// What the drawing and raycasting walks look for on a clipping object.
class ClipBase : public Component {
 public:
  /// Whether the object's own graphic is drawn (it is still hit by the pointer).
  virtual bool showsOwnGraphic() const { return true; }

 protected:
  ClipBase() = default;
  ClipBase(const ClipBase& other) = default;
};

class RectMask2D final : public ComponentT<RectMask2D, ClipBase> {
 public:
  RectMask2D() = default;
  RectMask2D(const RectMask2D&) = default;
};

class Mask final : public ComponentT<Mask, ClipBase> {
 public:
  Mask() = default;
  Mask(const Mask&) = default;

  bool showMaskGraphic = true;
  bool showsOwnGraphic() const override { return showMaskGraphic; }

  void Reflect(FieldVisitor& v) override { v.Field("showMaskGraphic", showMaskGraphic); }
};

}  // namespace engine

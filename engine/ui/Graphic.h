#pragma once
// Base of everything the UI draws (images, raw images, texts). A graphic fills its object's rectangle;
// the UI renderer calls Draw in hierarchy order (parents before children, earlier siblings first, so
// later ones are on top) and the graphic raycaster hits graphics that are raycast targets.

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Canvas.h"

namespace engine {

class RectTransform;

/// What a graphic needs to draw itself.
struct UiDrawContext {
  RenderDevice& device;
  TextRasterizer& text;
  CanvasProjection projection;
  /// Product of the canvas groups above the graphic.
  float alpha = 1.0f;
  /// Quads drawn so far this frame.
  size_t quads = 0;
};

/// Sizes a layout asks of an object: minimum, preferred and flexible (a weight for spare room).
/// Negative means "no opinion".
struct LayoutSizes {
  float min = -1, preferred = -1, flexible = -1;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether the pointer can hit this graphic.
  bool raycastTarget = true;

  /// The rectangle it fills (added with the graphic when missing).
  RectTransform& rectTransform() const;
  /// The nearest enabled canvas above, or null.
  Canvas* canvas() const;

  /// Multiplier a control's transitions put on the colour, so they never overwrite it.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  /// The colour drawn: colour x tint, alpha also x the canvas groups above.
  Color DrawColor(float groupAlpha) const;

  virtual void Draw(UiDrawContext& context) = 0;
  /// A finer test after the rectangle was hit (local point in the rectangle's space).
  virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }
  /// What this graphic asks of a layout on one axis (0 = width, 1 = height).
  virtual LayoutSizes LayoutSize(int /*axis*/) const { return {}; }

  void Reflect(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
  }

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}
  void Awake() override;

  /// Draws `local` (a rectangle in this object's space) with a part of `texture`.
  void DrawLocalRect(UiDrawContext& context, Rect local, Texture* texture, Vec2 uvMin, Vec2 uvMax, Color tint) const;
  /// Draws a quad from four points in this object's space (bottom-left, bottom-right, top-right, top-left
  /// of the sampled picture).
  void DrawLocalQuad(UiDrawContext& context, const std::array<Vec2, 4>& local, Texture* texture, Vec2 uvMin,
                     Vec2 uvMax, Color tint) const;

 private:
  mutable RectTransform* rect_ = nullptr;
  Color tint_ = Color::White();
};

}  // namespace engine

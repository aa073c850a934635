#pragma once
// A picture drawn in the coordinates of the thing it shows (doll space: y up, the doll's feet at
// the origin), so every part of a doll can be drawn where it belongs and cut to its own box.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"

namespace contentgen {

class ArtCanvas {
 public:
  /// A transparent picture covering `box` (in art units) at `pixelsPerUnit`.
  explicit ArtCanvas(engine::Rect box, float pixelsPerUnit = 1.0f);

  const engine::Rect& Box() const { return box_; }
  std::shared_ptr<engine::Texture> Picture() const { return picture_; }

  void Circle(engine::Vec2 c, float r, engine::Color colour) { Ellipse(c, {r, r}, colour); }
  void Ellipse(engine::Vec2 c, engine::Vec2 radii, engine::Color colour);
  /// Rectangle from its centre and size, with rounded corners.
  void Box(engine::Vec2 centre, engine::Vec2 size, float radius, engine::Color colour);
  void Triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color colour);
  void Line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color colour);
  /// A four-cornered shape (two triangles): skirts, sleeves, trousers legs.
  void Quad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Color colour);
  /// Any simple polygon (even-odd filled, 4x4 samples a pixel): no seams between triangles.
  void Polygon(const std::vector<engine::Vec2>& points, engine::Color colour);
  /// Five-pointed star.
  void Star(engine::Vec2 c, float outer, float inner, engine::Color colour);
  /// Two circles and a triangle.
  void Heart(engine::Vec2 c, float size, engine::Color colour);
  void Fill(engine::Color colour) { painter_.Fill(colour); }
  void VerticalGradient(engine::Color bottom, engine::Color top) { painter_.VerticalGradient(bottom, top); }

 private:
  engine::Vec2 ToPixels(engine::Vec2 p) const;

  engine::Rect box_;
  float scale_;
  std::shared_ptr<engine::Texture> picture_;
  engine::PixelPainter painter_;
};

/// A colour made lighter (amount > 0) or darker (amount < 0), alpha kept.
engine::Color Shade(engine::Color c, float amount);

}  // namespace contentgen

#pragma once
// Simple anti-aliased shape drawing into a CPU texture: the content generator and the demonstration
// scene draw their art with it. Coordinates are texture pixels with the origin at the bottom-left
// (row 0 is the bottom row, as in Texture); colours blend over what is there.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class PixelPainter {
 public:
  explicit PixelPainter(Texture& target) : target_(target) {}

  /// While erasing, shapes cut their coverage out of what is there (the colour is ignored).
  void SetErasing(bool erasing) { erasing_ = erasing; }

  void Fill(Color c);
  void Circle(Vec2 centre, float radius, Color c) { Ellipse(centre, {radius, radius}, c); }
  void Ellipse(Vec2 centre, Vec2 radii, Color c);
  /// Axis-aligned rectangle with rounded corners (radius 0: sharp).
  void RoundedRect(Rect r, float radius, Color c);
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Color colour);
  /// A thick line with round ends.
  void Line(Vec2 a, Vec2 b, float width, Color c);
  /// Vertical gradient over the whole texture, bottom to top.
  void VerticalGradient(Color bottom, Color top);

 private:
  /// Blends `c` at coverage `alpha` into one pixel.
  void Blend(int x, int y, Color c, float coverage);
  template <class Distance>
  void Shape(Rect box, Color c, Distance signedDistance);

  Texture& target_;
  bool erasing_ = false;
};

}  // namespace engine

/*
 * Draws flat shapes, given in the caller's own units, into a texture sized from a box and a scale.
 * Coordinates pass through ToPixels, while lengths are only multiplied by the scale. Ellipses,
 * boxes and lines go to the painter; triangles, quads and stars end in Polygon, which fills and
 * blends pixels itself. Both write to the same picture, so later shapes lie over earlier ones.
 */
#include "tools/contentgen/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {
std::shared_ptr<engine::Texture> MakePicture(engine::Rect box, float scale) {
  // Rounding up keeps a partly covered last pixel: a width of 10.2 at scale 2 is 20.4 and gives
  // 21. An empty box still gets one pixel.
  int w = std::max(1, static_cast<int>(std::ceil(box.width * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(box.height * scale)));
  return engine::Texture::Create(w, h);
}
}  // namespace

// The painter works on the picture, so picture_ must be declared before painter_ in the class:
// members are built in order of declaration.
ArtCanvas::ArtCanvas(engine::Rect box, float pixelsPerUnit)
    : box_(box), scale_(pixelsPerUnit), picture_(MakePicture(box, pixelsPerUnit)), painter_(*picture_) {}

engine::Vec2 ArtCanvas::ToPixels(engine::Vec2 p) const {
  return {(p.x - box_.x) * scale_, (p.y - box_.y) * scale_};
}

void ArtCanvas::Ellipse(engine::Vec2 c, engine::Vec2 radii, engine::Color colour) {
  painter_.Ellipse(ToPixels(c), {radii.x * scale_, radii.y * scale_}, colour);
}

void ArtCanvas::Box(engine::Vec2 centre, engine::Vec2 size, float radius, engine::Color colour) {
  engine::Vec2 lo = ToPixels({centre.x - size.x / 2, centre.y - size.y / 2});
  painter_.RoundedRect({lo.x, lo.y, size.x * scale_, size.y * scale_}, radius * scale_, colour);
}

void ArtCanvas::Triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Color colour) {
  Polygon({a, b, c}, colour);
}

void ArtCanvas::Polygon(const std::vector<engine::Vec2>& points, engine::Color colour) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) return;
  std::vector<engine::Vec2> px;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto p : points) {
    px.push_back(ToPixels(p));
    x0 = std::min(x0, px.back().x), y0 = std::min(y0, px.back().y);
    x1 = std::max(x1, px.back().x), y1 = std::max(y1, px.back().y);
  }
  auto& tex = *picture_;
  // The pixel range is cut to the texture. A shape wholly outside leaves the start beyond the end,
  // and the loops do nothing.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  int ix1 = std::min(tex.Width() - 1, static_cast<int>(std::ceil(x1))), iy1 = std::min(tex.Height() - 1, static_cast<int>(std::ceil(y1)));
  // Even-odd test: each edge crossed to the right of the point flips the answer. A level edge
  // fails the first condition, so the division never meets a zero height.
  auto inside = [&px](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
      if ((px[i].y > y) != (px[j].y > y) && x < (px[j].x - px[i].x) * (y - px[i].y) / (px[j].y - px[i].y) + px[i].x) in = !in;
    }
    return in;
  };
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      int hits = 0;
      // Sixteen samples per pixel smooth the edge: 8 hits with an opaque colour give an alpha of
      // 0.5.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      if (hits == 0) continue;
      float a = colour.a * hits / 16.0f;
      engine::Color under = tex.GetPixel(x, y);
      // Colours are stored without alpha multiplied in, so the weighted sum is divided by the
      // resulting alpha, and a zero alpha is caught first.
      float outA = a + under.a * (1 - a);
      engine::Color out = outA <= 0 ? engine::Color(0, 0, 0, 0)
                                    : engine::Color((colour.r * a + under.r * under.a * (1 - a)) / outA,
                                                    (colour.g * a + under.g * under.a * (1 - a)) / outA,
                                                    (colour.b * a + under.b * under.a * (1 - a)) / outA, outA);
      tex.SetPixel(x, y, out);
    }
  }
}

void ArtCanvas::Line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color colour) {
  painter_.Line(ToPixels(a), ToPixels(b), width * scale_, colour);
}

void ArtCanvas::Quad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Color colour) {
  // One polygon, not two triangles: two blended triangles leave a faint seam along the diagonal.
  Polygon({a, b, c, d}, colour);
}

void ArtCanvas::Star(engine::Vec2 c, float outer, float inner, engine::Color colour) {
  constexpr float kPi = 3.14159265f;
  engine::Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    // Starts at the +y side and turns 36 degrees per point, alternating tip and notch.
    float a = kPi / 2 + i * kPi / 5;
    pts[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  Polygon(std::vector<engine::Vec2>(pts, pts + 10), colour);
}

void ArtCanvas::Heart(engine::Vec2 c, float size, engine::Color colour) {
  // For size 10, r is 3: the circles sit 2.7 to each side and the triangle's tip lies 6 below the
  // centre.
  float r = size * 0.3f;
  Circle({c.x - r * 0.9f, c.y + r * 0.5f}, r, colour);
  Circle({c.x + r * 0.9f, c.y + r * 0.5f}, r, colour);
  Triangle({c.x - r * 1.85f, c.y + r * 0.25f}, {c.x + r * 1.85f, c.y + r * 0.25f}, {c.x, c.y - size * 0.6f}, colour);
}

engine::Color Shade(engine::Color c, float amount) {
  // The target takes c's own alpha, so only the colour shifts: 0.25 goes a quarter of the way to
  // white, -0.25 a quarter to black.
  if (amount >= 0) return engine::Color::Lerp(c, engine::Color(1, 1, 1, c.a), amount);
  return engine::Color::Lerp(c, engine::Color(0, 0, 0, c.a), -amount);
}

}  // namespace contentgen

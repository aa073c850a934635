/*
 * Draws soft-edged shapes pixel by pixel into a CPU texture. A shape supplies a bounding box and a
 * signed distance function, negative inside; Shape walks the box, turns distance into coverage and
 * hands it to Blend, which mixes the colour in or, while erasing, lowers the alpha already there.
 * Fill and VerticalGradient bypass that path and overwrite pixels, so they neither blend nor heed
 * the erasing flag.
 */
#include "engine/render/PixelPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PixelPainter::Fill(Color c) {
  const Color32 c32 = Color32::From(c);
  for (int y = 0; y < target_.Height(); ++y) {
    for (int x = 0; x < target_.Width(); ++x) target_.SetPixel32(x, y, c32);
  }
}

void PixelPainter::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height() || coverage <= 0) return;
  if (erasing_) {
    Color32 dst = target_.GetPixel32(x, y);
    dst.a = Color32::ToByte(dst.a / 255.0f * (1.0f - std::min(coverage, 1.0f)));
    target_.SetPixel32(x, y, dst);
    return;
  }
  const float a = c.a * std::min(coverage, 1.0f);
  const Color dst = target_.GetPixel32(x, y).ToColor();
  const float outA = a + dst.a * (1 - a);
  Color out;
  // Stored colours are not premultiplied, so the weighted sum is divided by the resulting alpha.
  // Opaque red at coverage 0.5 over a clear pixel gives alpha 0.5 and r = 0.5 / 0.5 = 1.
  if (outA > 0) {
    out.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
    out.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
    out.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
  }
  out.a = outA;
  target_.SetPixel32(x, y, Color32::From(out));
}

template <class Distance>
void PixelPainter::Shape(Rect box, Color c, Distance signedDistance) {
  // The extra pixel around the box leaves room for the soft edge; clipping to the texture then
  // keeps the loops short.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x - 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y - 1)));
  const int x1 = std::min(target_.Width() - 1, static_cast<int>(std::ceil(box.xMax() + 1)));
  const int y1 = std::min(target_.Height() - 1, static_cast<int>(std::ceil(box.yMax() + 1)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Coverage from the distance at the pixel centre: a one-pixel soft edge.
      const float d = signedDistance(Vec2{x + 0.5f, y + 0.5f});
      Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

void PixelPainter::Ellipse(Vec2 centre, Vec2 radii, Color c) {
  if (radii.x <= 0 || radii.y <= 0) return;
  // Scales the normalised distance back to pixels: exact for a circle, approximate otherwise. With
  // radii 40 and 10, one pixel beyond the long end gives (1.025 - 1) * 10 = 0.25.
  const float scale = std::min(radii.x, radii.y);
  Shape(Rect{centre.x - radii.x, centre.y - radii.y, radii.x * 2, radii.y * 2}, c, [&](Vec2 p) {
    const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return (q.Length() - 1.0f) * scale;
  });
}

void PixelPainter::RoundedRect(Rect r, float radius, Color c) {
  // Limiting the radius to half the shorter side keeps both components of half from going
  // negative.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  const Vec2 centre = r.center();
  const Vec2 half{r.width * 0.5f - radius, r.height * 0.5f - radius};
  Shape(r, c, [&](Vec2 p) {
    const Vec2 d{std::fabs(p.x - centre.x) - half.x, std::fabs(p.y - centre.y) - half.y};
    const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    // The first term measures past the inner box, the second is negative within it; subtracting
    // the radius moves the outline back out to the rectangle.
    return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
  });
}

void PixelPainter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color colour) {
  const Vec2 mn{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
  const Vec2 mx{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
  const float orientation = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // Flips the edge distances for clockwise corners, so either winding fills the inside.
  const float s = orientation < 0 ? -1.0f : 1.0f;
  auto edge = [&](Vec2 p, Vec2 e0, Vec2 e1) {
    const Vec2 e = e1 - e0;
    const float len = e.Length();
    if (len == 0) return 0.0f;
    // Distance to the edge's line, positive on the inner side.
    return s * (e.x * (p.y - e0.y) - e.y * (p.x - e0.x)) / len;
  };
  Shape(Rect::MinMax(mn, mx), colour, [&](Vec2 p) {
    return -std::min({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
  });
}

void PixelPainter::Line(Vec2 a, Vec2 b, float width, Color c) {
  const float r = width * 0.5f;
  const Vec2 mn{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
  const Vec2 mx{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  Shape(Rect::MinMax(mn, mx), c, [&](Vec2 p) {
    // Clamping t to the segment produces the round ends; equal end points use t = 0 and draw a
    // disc.
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t) - r;
  });
}

void PixelPainter::VerticalGradient(Color bottom, Color top) {
  for (int y = 0; y < target_.Height(); ++y) {
    const float t = target_.Height() > 1 ? static_cast<float>(y) / (target_.Height() - 1) : 0.0f;
    const Color32 c = Color32::From(Color::Lerp(bottom, top, t));
    for (int x = 0; x < target_.Width(); ++x) target_.SetPixel32(x, y, c);
  }
}

}  // namespace engine

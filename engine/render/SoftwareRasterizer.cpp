#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/BilinearCopy.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PixelRows.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

using pixel::Dispatch;
using pixel::Put;
using pixel::Tint;

// A run of full-alpha source pixels under one tint alpha: the same blend for every pixel and no branch,
// which the compiler turns into vector code.
void BlendRunConstantAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t a) {
  const uint32_t ia = 255 - a;
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[i], d = dst[i];
    uint32_t rb = (s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = (((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    dst[i] = rb | (ag << 8);
  }
}

Tint ToTint(Color c) {
  const Color32 b = Color32::From(c);
  return {b.r, b.g, b.b, b.a};
}

uint32_t ToArgb(Color32 c) {
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

// Source column (or row) for target offset i of n, over m texels: the texel under the pixel's leading
// edge, as SDL's software blitter stretches, so scaled copies land on the same texels.
inline int NearestIndex(int i, int n, int m, bool flip) {
  const int k = std::min(m - 1, static_cast<int>(static_cast<int64_t>(i) * m / n));
  return flip ? m - 1 - k : k;
}

void RunCopy(const PixelCanvas& canvas, const CopyJob& job, const SoftwareImage& image, const Tint& tint,
             BlendMode blend) {
  const int x0 = std::max(job.dstX, canvas.clipX0), x1 = std::min(job.dstX + job.dstW, canvas.clipX1);
  const int y0 = std::max(job.dstY, canvas.clipY0), y1 = std::min(job.dstY + job.dstH, canvas.clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  if (job.bilinear && job.Scaled()) {
    DrawBilinearCopy(canvas, job, image, tint, blend);
    return;
  }
  const bool unitColumns = job.srcW == job.dstW && !job.flipH;
  std::vector<int> columns;
  if (!unitColumns) {
    columns.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
      columns[static_cast<size_t>(x - x0)] = job.srcX + NearestIndex(x - job.dstX, job.dstW, job.srcW, job.flipH);
    }
  }
  // Rows of full-alpha texels: copied as they are untinted, blended with one alpha when only faded.
  const bool plainRow = !tint.ModulatesAlpha() && !tint.ModulatesColour() && blend != BlendMode::Additive;
  const bool fadedRow = tint.ModulatesAlpha() && !tint.ModulatesColour() && blend != BlendMode::Additive;
  const bool plainStore = image.opaque && plainRow;
  Dispatch(blend, tint, [&](auto mode, auto alphaMod, auto colourMod) {
    constexpr BlendMode kMode = decltype(mode)::value;
    constexpr bool kAlpha = decltype(alphaMod)::value, kColour = decltype(colourMod)::value;
    for (int y = y0; y < y1; ++y) {
      const int srcRow = job.srcY + NearestIndex(y - job.dstY, job.dstH, job.srcH, job.flipV);
      const uint32_t* src = image.Row(srcRow);
      uint32_t* dst = canvas.Row(y);
      if (unitColumns) {
        // Texel column = target column + shift; only the row's visible texels are visited.
        const int shift = job.srcX - job.dstX;
        const int begin = std::max(x0, image.rowBegin[static_cast<size_t>(srcRow)] - shift);
        const int end = std::min(x1, image.rowEnd[static_cast<size_t>(srcRow)] - shift);
        if (begin >= end) continue;
        if (plainStore || (image.rowSolid[static_cast<size_t>(srcRow)] && plainRow)) {
          std::memcpy(dst + begin, src + begin + shift, static_cast<size_t>(end - begin) * 4);
          continue;
        }
        if (image.rowSolid[static_cast<size_t>(srcRow)] && fadedRow) {
          BlendRunConstantAlpha(dst + begin, src + begin + shift, end - begin, tint.a);
          continue;
        }
        if constexpr (kMode == BlendMode::Alpha && !kColour) {
          pixel::BlendOverRow(dst + begin, src + begin + shift, end - begin, tint.a);
        } else if constexpr (kMode == BlendMode::Alpha) {
          pixel::TintBlendOverRow(dst + begin, src + begin + shift, end - begin, tint);
        } else {
          for (int x = begin; x < end; ++x) Put<kMode, kAlpha, kColour>(dst + x, src[x + shift], tint);
        }
      } else {
        const int* col = columns.data() - x0;
        if constexpr (kMode == BlendMode::Alpha) {
          // The row's texels gathered first, then blended as a row.
          thread_local std::vector<uint32_t> texels;
          texels.resize(static_cast<size_t>(x1 - x0));
          for (int x = x0; x < x1; ++x) texels[static_cast<size_t>(x - x0)] = src[col[x]];
          if constexpr (kColour) {
            pixel::TintBlendOverRow(dst + x0, texels.data(), x1 - x0, tint);
          } else {
            pixel::BlendOverRow(dst + x0, texels.data(), x1 - x0, tint.a);
          }
        } else {
          for (int x = x0; x < x1; ++x) Put<kMode, kAlpha, kColour>(dst + x, src[col[x]], tint);
        }
      }
    }
  });
}

// The upright-copy test of the window path, so both back ends take the same route for the same quad.
bool AsCopy(const Quad& quad, const SoftwareImage& image, CopyJob& job, bool& empty) {
  const auto& c = quad.corners;
  constexpr float kEps = 1e-3f;
  auto near = [](float a, float b) { return std::fabs(a - b) < kEps; };
  if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) {
    return false;
  }
  const float dstW = std::fabs(c[1].x - c[0].x), dstH = std::fabs(c[0].y - c[3].y);
  if (dstW < kEps || dstH < kEps) {
    empty = true;
    return true;
  }
  const float texW = static_cast<float>(image.width), texH = static_cast<float>(image.height);
  const float u0 = std::min(quad.uvMin.x, quad.uvMax.x) * texW, u1 = std::max(quad.uvMin.x, quad.uvMax.x) * texW;
  const float v0 = (1.0f - std::max(quad.uvMin.y, quad.uvMax.y)) * texH;
  const float v1 = (1.0f - std::min(quad.uvMin.y, quad.uvMax.y)) * texH;
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-2f; };
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
  job.srcX = static_cast<int>(std::round(u0));
  job.srcY = static_cast<int>(std::round(v0));
  job.srcW = static_cast<int>(std::round(u1 - u0));
  job.srcH = static_cast<int>(std::round(v1 - v0));
  if (job.srcW <= 0 || job.srcH <= 0 || job.srcX < 0 || job.srcY < 0 || job.srcX + job.srcW > image.width ||
      job.srcY + job.srcH > image.height) {
    return false;
  }
  job.flipH = (quad.uvMin.x > quad.uvMax.x) != (c[0].x > c[1].x);
  job.flipV = (quad.uvMin.y > quad.uvMax.y) != (c[0].y < c[3].y);
  // Each edge is rounded on its own, so pictures that meet at an edge (the pieces of a sliced panel) meet on
  // the same pixel whatever the fractions of their positions and sizes.
  job.dstX = static_cast<int>(std::round(std::min(c[0].x, c[1].x)));
  job.dstY = static_cast<int>(std::round(std::min(c[0].y, c[3].y)));
  job.dstW = std::max(1, static_cast<int>(std::round(std::max(c[0].x, c[1].x))) - job.dstX);
  job.dstH = std::max(1, static_cast<int>(std::round(std::max(c[0].y, c[3].y))) - job.dstY);
  return true;
}

// Pixel centres x + 0.5 with lo <= f0 + k * (x + 0.5) < hi, narrowing [begin, end).
void NarrowSpan(double f0, double k, double lo, double hi, int& begin, int& end) {
  if (std::fabs(k) < 1e-12) {
    if (f0 < lo || f0 >= hi) end = begin;
    return;
  }
  double a = (lo - f0) / k, b = (hi - f0) / k;
  if (a > b) std::swap(a, b);
  begin = std::max(begin, static_cast<int>(std::ceil(a - 0.5)));
  end = std::min(end, static_cast<int>(std::ceil(b - 0.5)));
}

// Any parallelogram: each row's span is cut by the four edges, and texel coordinates are stepped along
// the row in 16.16 fixed point from the inverse of the corner mapping.
void RunAffine(const PixelCanvas& canvas, const Quad& quad, const SoftwareImage* image, const Tint& tint,
               BlendMode blend) {
  const auto& c = quad.corners;
  // Picture position p = c0 + s * e1 + t * e2 with s, t in [0, 1).
  const double e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y, e2x = c[3].x - c[0].x, e2y = c[3].y - c[0].y;
  const double det = e1x * e2y - e1y * e2x;
  if (std::fabs(det) < 1e-6) return;  // a line or a point covers no pixel centre
  // s(x, y) and t(x, y) as linear functions of the target position.
  const double sx = e2y / det, sy = -e2x / det, s0 = -(c[0].x * sx + c[0].y * sy);
  const double tx = -e1y / det, ty = e1x / det, t0 = -(c[0].x * tx + c[0].y * ty);
  const double ys[4] = {c[0].y, c[1].y, c[2].y, c[3].y};
  const int y0 = std::max(canvas.clipY0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
  const int y1 = std::min(canvas.clipY1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
  if (y0 >= y1) return;

  // Texel coordinates (top-down rows) as functions of s and t.
  const int texW = image ? image->width : 1, texH = image ? image->height : 1;
  const double uA = quad.uvMin.x * texW, uS = (quad.uvMax.x - quad.uvMin.x) * texW;
  const double vA = (1.0 - quad.uvMin.y) * texH, vT = -(quad.uvMax.y - quad.uvMin.y) * texH;
  constexpr double kOne = 65536.0;
  const uint32_t solid = image ? 0 : 0xffffffffu;
  const Tint colour = tint;
  Dispatch(blend, tint, [&](auto mode, auto alphaMod, auto colourMod) {
    constexpr BlendMode kMode = decltype(mode)::value;
    constexpr bool kAlpha = decltype(alphaMod)::value, kColour = decltype(colourMod)::value;
    for (int y = y0; y < y1; ++y) {
      const double yc = y + 0.5;
      const double sRow = s0 + sy * yc, tRow = t0 + ty * yc;
      int begin = canvas.clipX0, end = canvas.clipX1;
      NarrowSpan(sRow, sx, 0.0, 1.0, begin, end);
      NarrowSpan(tRow, tx, 0.0, 1.0, begin, end);
      if (begin >= end) continue;
      uint32_t* dst = canvas.Row(y);
      if (!image) {
        for (int x = begin; x < end; ++x) Put<kMode, kAlpha, kColour>(dst + x, solid, colour);
        continue;
      }
      const double xc = begin + 0.5;
      const double s = sRow + sx * xc, t = tRow + tx * xc;
      int32_t fu = static_cast<int32_t>(std::floor((uA + uS * s) * kOne));
      int32_t fv = static_cast<int32_t>(std::floor((vA + vT * t) * kOne));
      const int32_t du = static_cast<int32_t>(std::lround(uS * sx * kOne));
      const int32_t dv = static_cast<int32_t>(std::lround(vT * tx * kOne));
      const int maxU = texW - 1, maxV = texH - 1;
      if constexpr (kMode == BlendMode::Alpha && !kColour) {
        // The row's texels gathered first, then blended as a row.
        thread_local std::vector<uint32_t> texels;
        texels.resize(static_cast<size_t>(end - begin));
        uint32_t* out = texels.data();
        for (int x = begin; x < end; ++x, fu += du, fv += dv) {
          const int u = std::clamp(fu >> 16, 0, maxU), v = std::clamp(fv >> 16, 0, maxV);
          *out++ = image->pixels[static_cast<size_t>(v) * texW + u];
        }
        pixel::BlendOverRow(dst + begin, texels.data(), end - begin, colour.a);
      } else if constexpr (kMode == BlendMode::Alpha) {
        thread_local std::vector<uint32_t> texels;
        texels.resize(static_cast<size_t>(end - begin));
        uint32_t* out = texels.data();
        for (int x = begin; x < end; ++x, fu += du, fv += dv) {
          const int u = std::clamp(fu >> 16, 0, maxU), v = std::clamp(fv >> 16, 0, maxV);
          *out++ = image->pixels[static_cast<size_t>(v) * texW + u];
        }
        pixel::TintBlendOverRow(dst + begin, texels.data(), end - begin, colour);
      } else {
        for (int x = begin; x < end; ++x, fu += du, fv += dv) {
          const int u = std::clamp(fu >> 16, 0, maxU), v = std::clamp(fv >> 16, 0, maxV);
          Put<kMode, kAlpha, kColour>(dst + x, image->pixels[static_cast<size_t>(v) * texW + u], colour);
        }
      }
    }
  });
}

}  // namespace

void SoftwareRasterizer::Clear(const PixelCanvas& canvas, Color32 color) {
  if (canvas.width <= 0 || canvas.height <= 0) return;
  // One row filled pixel by pixel, the others copied from it: the copy runs at memory speed, which a
  // 32-bit fill loop does not reach (a full-screen clear is a few megabytes every frame).
  const uint32_t value = ToArgb(color);
  std::fill_n(canvas.Row(0), canvas.width, value);
  const size_t rowBytes = static_cast<size_t>(canvas.width) * sizeof(uint32_t);
  for (int y = 1; y < canvas.height; ++y) std::memcpy(canvas.Row(y), canvas.Row(0), rowBytes);
}

void SoftwareRasterizer::FillRect(const PixelCanvas& canvas, Rect pixels, Color32 color, BlendMode blend) {
  const int x = static_cast<int>(pixels.x), y = static_cast<int>(pixels.y);
  const int w = std::max(static_cast<int>(pixels.width), 1), h = std::max(static_cast<int>(pixels.height), 1);
  const int x0 = std::max(x, canvas.clipX0), x1 = std::min(x + w, canvas.clipX1);
  const int y0 = std::max(y, canvas.clipY0), y1 = std::min(y + h, canvas.clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t value = ToArgb(color);
  if (color.a == 255 && blend != BlendMode::Additive) {
    for (int row = y0; row < y1; ++row) std::fill(canvas.Row(row) + x0, canvas.Row(row) + x1, value);
    return;
  }
  const Tint none;
  Dispatch(blend, none, [&](auto mode, auto, auto) {
    constexpr BlendMode kMode = decltype(mode)::value;
    for (int row = y0; row < y1; ++row) {
      uint32_t* dst = canvas.Row(row);
      for (int col = x0; col < x1; ++col) Put<kMode, false, false>(dst + col, value, none);
    }
  });
}

namespace {

enum class Route { None, Empty, Copy, Affine };

bool IsParallelogram(const Quad& quad) {
  const auto& c = quad.corners;
  return std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) <= 0.05f && std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) <= 0.05f;
}

// Whether a clip rectangle cuts into the copy's box. SDL then stretches only the part of the source under
// the clip, which moves the bilinear samples, so such copies stay with SDL to keep the same picture.
bool ClipCuts(const CopyJob& job, const std::optional<Rect>& clip) {
  if (!clip) return false;
  const int x0 = static_cast<int>(std::floor(clip->xMin())), y0 = static_cast<int>(std::floor(clip->yMin()));
  const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
  return job.dstX < x0 || job.dstY < y0 || job.dstX + job.dstW > x1 || job.dstY + job.dstH > y1;
}

Route Choose(const Quad& quad, const SoftwareImage* image, const std::optional<Rect>& clip, CopyJob& job) {
  const auto& col = quad.colors;
  if (!(col[0] == col[1] && col[0] == col[2] && col[0] == col[3])) return Route::None;
  if (image) {
    bool empty = false;
    if (AsCopy(quad, *image, job, empty)) {
      if (empty) return Route::Empty;
      job.bilinear = image->bilinear;
      if (job.bilinear && job.Scaled() && ClipCuts(job, clip)) return Route::None;
      return Route::Copy;
    }
  }
  return IsParallelogram(quad) ? Route::Affine : Route::None;
}

}  // namespace

bool SoftwareRasterizer::CanDraw(const Quad& quad, const SoftwareImage* image, const std::optional<Rect>& clip) {
  CopyJob job;
  return Choose(quad, image, clip, job) != Route::None;
}

bool SoftwareRasterizer::DrawQuad(const PixelCanvas& canvas, const Quad& quad, const SoftwareImage* image,
                                  const std::optional<Rect>& clip) {
  CopyJob job;
  const Route route = Choose(quad, image, clip, job);
  if (route == Route::None) return false;
  if (route == Route::Empty) return true;
  // Premultiplied textures arrive unpremultiplied, like the window's copies; a plain premultiplied colour
  // is converted here the same way.
  Color colour = quad.colors[0];
  if (!image && quad.blend == BlendMode::Premultiplied) {
    colour = colour.a <= 0.0f ? Color(0, 0, 0, 0)
                              : Color(colour.r / colour.a, colour.g / colour.a, colour.b / colour.a, colour.a);
  }
  const Tint tint = ToTint(colour);
  const BlendMode blend = quad.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
  if (route == Route::Copy) {
    RunCopy(canvas, job, *image, tint, blend);
  } else {
    RunAffine(canvas, quad, image, tint, blend);
  }
  return true;
}

bool SoftwareRasterizer::IsScaledBilinearCopy(const Quad& quad, const SoftwareImage& image,
                                              const std::optional<Rect>& clip, CopyJob& job) {
  return Choose(quad, &image, clip, job) == Route::Copy && job.bilinear && job.Scaled();
}

bool SoftwareRasterizer::CoversWholeCanvas(const PixelCanvas& canvas, const Quad& quad, const SoftwareImage& image,
                                           const std::optional<Rect>& clip) {
  if (!image.opaque || quad.blend == BlendMode::Additive) return false;
  if (canvas.clipX0 > 0 || canvas.clipY0 > 0 || canvas.clipX1 < canvas.width || canvas.clipY1 < canvas.height) {
    return false;
  }
  CopyJob job;
  if (Choose(quad, &image, clip, job) != Route::Copy) return false;
  if (ToTint(quad.colors[0]).a != 255) return false;
  return job.dstX <= 0 && job.dstY <= 0 && job.dstX + job.dstW >= canvas.width && job.dstY + job.dstH >= canvas.height;
}

void SoftwareRasterizer::DrawScaledCopy(const PixelCanvas& canvas, const Quad& quad, const CopyJob& job,
                                        const SoftwareImage& scaled) {
  CopyJob plain;
  plain.srcW = plain.dstW = job.dstW;
  plain.srcH = plain.dstH = job.dstH;
  plain.dstX = job.dstX;
  plain.dstY = job.dstY;
  const BlendMode blend = quad.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
  RunCopy(canvas, plain, scaled, ToTint(quad.colors[0]), blend);
}

}  // namespace engine

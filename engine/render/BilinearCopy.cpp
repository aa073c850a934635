#include "engine/render/BilinearCopy.h"

#include <algorithm>
#include <vector>

#include "engine/render/PixelRows.h"

namespace engine {

namespace {

// Where target pixel i of n samples a run of m texels: the two texels around the pixel centre mapped back
// into the run, and the weight of the second in 256ths.
struct Tap {
  int32_t first = 0;
  int32_t second = 0;
  uint32_t weight = 0;
};

// Positions step in 16.16 fixed point from the centre of the first pixel; outside the centres of the end
// texels the end texel is taken alone.
void FillTaps(int begin, int end, int n, int m, int offset, bool flip, std::vector<Tap>& taps) {
  taps.resize(static_cast<size_t>(end - begin));
  const int64_t step = (static_cast<int64_t>(m) << 16) / n;
  for (int i = begin; i < end; ++i) {
    const int k = flip ? n - 1 - i : i;
    const int64_t pos = step / 2 - 0x8000 + step * k;
    Tap tap;
    if (pos <= 0) {
      tap = {0, 0, 0};
    } else {
      const int32_t whole = static_cast<int32_t>(pos >> 16);
      if (whole >= m - 1) {
        tap = {m - 1, m - 1, 0};
      } else {
        tap = {whole, whole + 1, static_cast<uint32_t>((pos & 0xffff) >> 8)};
      }
    }
    tap.first += offset;
    tap.second += offset;
    taps[static_cast<size_t>(i - begin)] = tap;
  }
}

// A target row between two source rows that each hold one value throughout (a stretched gradient or
// plain card) is one colour from end to end: it is filled, or blended as one colour, without filtering.
template <BlendMode kMode, bool kAlpha, bool kColour>
bool DrawUniformRow(const SoftwareImage& image, const Tap& row, uint32_t* dst, int span, const pixel::Tint& tint) {
  if (image.rowUniform.empty() || !image.rowUniform[static_cast<size_t>(row.first)] ||
      !image.rowUniform[static_cast<size_t>(row.second)]) {
    return false;
  }
  uint32_t src = pixel::Lerp(image.Row(row.first)[0], image.Row(row.second)[0], row.weight);
  if ((src >> 24) == 0) return true;
  if constexpr (kMode == BlendMode::Additive) {
    for (int i = 0; i < span; ++i) pixel::Put<kMode, kAlpha, kColour>(dst + i, src, tint);
  } else {
    // The tint applied once, as Put would apply it to every pixel.
    uint32_t a = src >> 24;
    if constexpr (kAlpha) a = pixel::Div255(a * tint.a);
    if constexpr (kColour) {
      src = (pixel::Div255(((src >> 16) & 0xffu) * tint.r) << 16) | (pixel::Div255(((src >> 8) & 0xffu) * tint.g) << 8) |
            pixel::Div255((src & 0xffu) * tint.b);
    }
    pixel::BlendColourRow(dst, src, a, span);
  }
  return true;
}

}  // namespace

void DrawBilinearCopy(const PixelCanvas& canvas, const CopyJob& job, const SoftwareImage& image,
                      const pixel::Tint& tint, BlendMode blend) {
  const int x0 = std::max(job.dstX, canvas.clipX0), x1 = std::min(job.dstX + job.dstW, canvas.clipX1);
  const int y0 = std::max(job.dstY, canvas.clipY0), y1 = std::min(job.dstY + job.dstH, canvas.clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  // Reused across calls: a frame draws hundreds of these and the tables are a few hundred entries.
  thread_local std::vector<Tap> columns, rows;
  FillTaps(x0 - job.dstX, x1 - job.dstX, job.dstW, job.srcW, job.srcX, job.flipH, columns);
  FillTaps(y0 - job.dstY, y1 - job.dstY, job.dstH, job.srcH, job.srcY, job.flipV, rows);
  // Source rows filtered along x once and kept while the target rows step between the same two source
  // rows: an enlarged picture reuses each pair for several target rows.
  const int span = x1 - x0;
  thread_local std::vector<uint32_t> upper, lower;
  upper.resize(static_cast<size_t>(span));
  lower.resize(static_cast<size_t>(span));
  int upperRow = -1, lowerRow = -1;
  const Tap* col = columns.data();
  // Every pair is filtered, transparent ones too: their colours still bleed into a visible row below.
  auto filterRow = [&](int sourceRow, std::vector<uint32_t>& out) {
    const uint32_t* src = image.Row(sourceRow);
    for (int i = 0; i < span; ++i) out[static_cast<size_t>(i)] = pixel::Lerp(src[col[i].first], src[col[i].second], col[i].weight);
  };
  auto rowsFor = [&](const Tap& row) {
    if (upperRow == row.first && lowerRow == row.second) return;
    if (lowerRow == row.first) {
      std::swap(upper, lower);
      upperRow = lowerRow;
    } else if (upperRow != row.first) {
      filterRow(row.first, upper);
      upperRow = row.first;
    }
    if (row.second == upperRow) {
      lower = upper;
    } else {
      filterRow(row.second, lower);
    }
    lowerRow = row.second;
  };
  // Shrunk (or kept) in height, each source row serves a target row or two: filtering whole rows ahead
  // would cost more than it saves, so the four texels are taken per pixel, skipping the columns that
  // are transparent in both source rows. Both ways give the same values.
  if (job.dstH <= job.srcH) {
    pixel::Dispatch(blend, tint, [&](auto mode, auto alphaMod, auto colourMod) {
      constexpr BlendMode kMode = decltype(mode)::value;
      constexpr bool kAlpha = decltype(alphaMod)::value, kColour = decltype(colourMod)::value;
      for (int y = y0; y < y1; ++y) {
        const Tap& row = rows[static_cast<size_t>(y - y0)];
        const size_t top = static_cast<size_t>(row.first), bottom = static_cast<size_t>(row.second);
        const int visibleBegin = std::min(image.rowBegin[top], image.rowBegin[bottom]);
        const int visibleEnd = std::max(image.rowEnd[top], image.rowEnd[bottom]);
        if (visibleBegin >= visibleEnd) continue;
        uint32_t* dst = canvas.Row(y) + x0;
        if (DrawUniformRow<kMode, kAlpha, kColour>(image, row, dst, span, tint)) continue;
        const uint32_t* a = image.Row(row.first);
        const uint32_t* b = image.Row(row.second);
        for (int i = 0; i < span; ++i) {
          const Tap& c = col[i];
          if (c.second < visibleBegin || c.first >= visibleEnd) continue;
          const uint32_t p00 = a[c.first], p01 = a[c.second], p10 = b[c.first], p11 = b[c.second];
          if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;
          const uint32_t src = pixel::Lerp(pixel::Lerp(p00, p01, c.weight), pixel::Lerp(p10, p11, c.weight), row.weight);
          pixel::Put<kMode, kAlpha, kColour>(dst + i, src, tint);
        }
      }
    });
    return;
  }
  pixel::Dispatch(blend, tint, [&](auto mode, auto alphaMod, auto colourMod) {
    constexpr BlendMode kMode = decltype(mode)::value;
    constexpr bool kAlpha = decltype(alphaMod)::value, kColour = decltype(colourMod)::value;
    for (int y = y0; y < y1; ++y) {
      const Tap& row = rows[static_cast<size_t>(y - y0)];
      // Both source rows empty: nothing of this target row shows.
      if (image.rowBegin[static_cast<size_t>(row.first)] >= image.rowEnd[static_cast<size_t>(row.first)] &&
          image.rowBegin[static_cast<size_t>(row.second)] >= image.rowEnd[static_cast<size_t>(row.second)]) {
        continue;
      }
      if (DrawUniformRow<kMode, kAlpha, kColour>(image, row, canvas.Row(y) + x0, span, tint)) continue;
      rowsFor(row);
      const uint32_t wy = row.weight;
      const uint32_t* a = upper.data();
      const uint32_t* b = lower.data();
      uint32_t* dst = canvas.Row(y) + x0;
      if constexpr (kMode == BlendMode::Alpha && !kColour) {
        pixel::LerpBlendOverRow(dst, a, b, wy, span, tint.a);
      } else if constexpr (kMode == BlendMode::Alpha) {
        thread_local std::vector<uint32_t> mixed;
        mixed.resize(static_cast<size_t>(span));
        for (int i = 0; i < span; ++i) mixed[static_cast<size_t>(i)] = pixel::Lerp(a[i], b[i], wy);
        pixel::TintBlendOverRow(dst, mixed.data(), span, tint);
      } else {
        for (int i = 0; i < span; ++i) {
          // No alpha in either filtered texel: the result has none either and would draw nothing.
          if (((a[i] | b[i]) >> 24) == 0) continue;
          pixel::Put<kMode, kAlpha, kColour>(dst + i, pixel::Lerp(a[i], b[i], wy), tint);
        }
      }
    }
  });
}

void ScaleBilinear(const CopyJob& job, const SoftwareImage& image, uint32_t* out) {
  ScaleBilinearRows(job, image, out, 0, job.dstH);
}

void ScaleBilinearRows(const CopyJob& job, const SoftwareImage& image, uint32_t* out, int y0, int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, job.dstH);
  if (y0 >= y1 || job.dstW <= 0) return;
  std::vector<Tap> columns, rows;
  FillTaps(0, job.dstW, job.dstW, job.srcW, job.srcX, job.flipH, columns);
  FillTaps(y0, y1, job.dstH, job.srcH, job.srcY, job.flipV, rows);
  // Each source row is filtered along x once and kept while the target rows step between the same two
  // source rows (an enlarged picture reuses a pair for several rows): the same sums, in the same order.
  const size_t w = static_cast<size_t>(job.dstW);
  std::vector<uint32_t> first(w), second(w);
  int firstRow = -1, secondRow = -1;
  auto filter = [&](int sourceRow, std::vector<uint32_t>& into) {
    const uint32_t* src = image.Row(sourceRow);
    for (size_t x = 0; x < w; ++x)
      into[x] = pixel::Lerp(src[columns[x].first], src[columns[x].second], columns[x].weight);
  };
  for (int y = y0; y < y1; ++y) {
    const Tap& row = rows[static_cast<size_t>(y - y0)];
    if (row.first != firstRow) {
      if (row.first == secondRow) {
        first.swap(second);
        std::swap(firstRow, secondRow);
      } else {
        filter(row.first, first);
        firstRow = row.first;
      }
    }
    if (row.second != secondRow) {
      if (row.second == firstRow) {
        second = first;
      } else {
        filter(row.second, second);
      }
      secondRow = row.second;
    }
    uint32_t* dst = out + static_cast<size_t>(y) * w;
    for (size_t x = 0; x < w; ++x) dst[x] = pixel::Lerp(first[x], second[x], row.weight);
  }
}

}  // namespace engine

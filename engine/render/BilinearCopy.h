#pragma once
// Upright copies of part of a picture into a box of whole pixels, scaled with bilinear filtering: the
// sprites of a carousel or a menu drawn smaller or larger than their pictures. Sampling and rounding follow
// SDL's linear stretch (texel centres on pixel centres, the edge texels repeated, all four channels
// interpolated as they are stored), so the headless picture matches what a window shows.

#include <cstdint>

#include "engine/render/BlendMode.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SoftwareTextureCache.h"

namespace engine {

/// An upright copy of whole texels into whole pixels.
struct CopyJob {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  bool flipH = false, flipV = false;
  /// Sampled with bilinear filtering when the sizes differ (otherwise nearest).
  bool bilinear = false;

  bool Scaled() const { return srcW != dstW || srcH != dstH; }
};

/// Draws `job` (bilinear, any scale) from `image` into `canvas` within its clip, tinted and blended.
void DrawBilinearCopy(const PixelCanvas& canvas, const CopyJob& job, const SoftwareImage& image,
                      const pixel::Tint& tint, BlendMode blend);

/// The whole dstW x dstH picture `job` samples from `image`, unblended: the pixels DrawBilinearCopy would
/// lay down at each place before tint and blend, top row first, written to `out`.
void ScaleBilinear(const CopyJob& job, const SoftwareImage& image, uint32_t* out);
/// Rows [y0, y1) of that picture alone (the other rows of `out` are left as they are), so parts of one
/// picture can be made side by side.
void ScaleBilinearRows(const CopyJob& job, const SoftwareImage& image, uint32_t* out, int y0, int y1);

}  // namespace engine

#pragma once
// The headless device's own drawing straight into 32-bit ARGB pixels. SDL's software renderer runs its
// tinted copies and triangles through per-pixel generic code that costs most of a portrait frame; these
// loops cover what the game draws (upright copies, nearest or bilinear, tints, alpha, flips, rotated quads
// with one colour) and give the same picture within a step of rounding. What they do not cover is left to
// SDL.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SoftwareTextureCache.h"

namespace engine {

struct Quad;
struct CopyJob;

/// Pixels to draw into: top row first, `pitch` pixels apart, with the clip as a half-open pixel box.
struct PixelCanvas {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;

  /// The whole canvas as the clip.
  static PixelCanvas Whole(uint32_t* pixels, int pitch, int width, int height) {
    return {pixels, pitch, width, height, 0, 0, width, height};
  }
  uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
};

class SoftwareRasterizer {
 public:
  /// Every pixel of the canvas, ignoring the clip.
  static void Clear(const PixelCanvas& canvas, Color32 color);
  /// A rectangle in one colour (straight alpha; premultiplied colours must be converted by the caller).
  /// Edges are cut to whole pixels the way SDL's software renderer cuts them, at least one pixel wide.
  static void FillRect(const PixelCanvas& canvas, Rect pixels, Color32 color, BlendMode blend);
  /// Whether DrawQuad takes `quad` under the device's clip rectangle `clip` (target pixels): not for what
  /// only SDL draws the same way (corner colours that differ, corners that are not a parallelogram,
  /// bilinear scaled copies that the clip rectangle cuts).
  static bool CanDraw(const Quad& quad, const SoftwareImage* image, const std::optional<Rect>& clip = std::nullopt);
  /// Draws `quad` sampling `image` (null: the quad's colour alone); false, with nothing drawn, when
  /// CanDraw says no. `clip` is the clip rectangle the canvas was cut to.
  static bool DrawQuad(const PixelCanvas& canvas, const Quad& quad, const SoftwareImage* image,
                       const std::optional<Rect>& clip = std::nullopt);
  /// Whether DrawQuad would draw `quad` as an upright bilinear copy that changes the picture's size; the
  /// copy in `job` then.
  static bool IsScaledBilinearCopy(const Quad& quad, const SoftwareImage& image, const std::optional<Rect>& clip,
                                   CopyJob& job);
  /// Whether DrawQuad would paint every pixel of `canvas` with full alpha: an upright copy of a picture with
  /// no transparent pixel, untinted in alpha and not additive, over the whole canvas under no clip. What was
  /// drawn before it cannot show through.
  static bool CoversWholeCanvas(const PixelCanvas& canvas, const Quad& quad, const SoftwareImage& image,
                                const std::optional<Rect>& clip);
  /// Draws `quad` from `scaled`, the whole picture its scaled copy `job` makes (ScaleBilinear), placed at
  /// the job's target box with the quad's tint and blend: the same pixels DrawQuad lays down.
  static void DrawScaledCopy(const PixelCanvas& canvas, const Quad& quad, const CopyJob& job,
                             const SoftwareImage& scaled);
};

}  // namespace engine

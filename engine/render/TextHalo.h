#pragma once
// The soft outline pictures a text draws behind its glyphs (its underlay shadow and its glow): the
// glyphs' ink widened by a number of pixels and blurred, made from the text's own rasterized picture so
// that it follows the exact glyph shapes, wrapping and alignment.

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

/// Pixels added on each side of a halo of this spread and softness, so nothing of it is cut off.
constexpr int TextHaloPadding(int spread, int softness) { return spread + 2 * softness; }

/// A white picture whose alpha is `face`'s alpha widened by `spread` pixels (a square reach) and then
/// blurred over `softness` pixels (two box passes, close to a Gaussian). It is TextHaloPadding larger than
/// `face` on every side: pixel (x, y) of `face` is pixel (x + padding, y + padding) of the halo. Negative
/// amounts count as 0; with both 0 it is a plain copy of the ink.
std::shared_ptr<Texture> MakeTextHalo(const Texture& face, int spread, int softness);

}  // namespace engine

#pragma once
// Per-pixel blending on 32-bit ARGB words, shared by the headless device's drawing loops. Two channels
// ride in one 32-bit multiply (0x00RR00BB and 0x00AA00GG lanes), so a blend costs a handful of integer
// operations and no division.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/render/BlendMode.h"

namespace engine::pixel {

/// x / 255 rounded.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

/// Div255 on both 16-bit lanes of a 0x00XX00YY-style word.
inline uint32_t Div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

/// dst = src * a + dst * (1 - a) on all four channels, the source alpha counting as full. Each lane stays
/// under 65536: src * a + dst * (255 - a) is at most 255 * 255.
inline uint32_t BlendOver(uint32_t src, uint32_t dst, uint32_t a) {
  const uint32_t ia = 255 - a;
  const uint32_t rb = Div255Lanes((src & 0x00ff00ffu) * a + (dst & 0x00ff00ffu) * ia);
  const uint32_t ag = Div255Lanes((((src >> 8) & 0xffu) | 0x00ff0000u) * a + ((dst >> 8) & 0x00ff00ffu) * ia);
  return rb | (ag << 8);
}

/// dst += src * a, saturating; the destination keeps its alpha.
inline uint32_t BlendAdd(uint32_t src, uint32_t dst, uint32_t a) {
  const uint32_t r = std::min(255u, ((dst >> 16) & 0xffu) + Div255(((src >> 16) & 0xffu) * a));
  const uint32_t g = std::min(255u, ((dst >> 8) & 0xffu) + Div255(((src >> 8) & 0xffu) * a));
  const uint32_t b = std::min(255u, (dst & 0xffu) + Div255((src & 0xffu) * a));
  return (dst & 0xff000000u) | (r << 16) | (g << 8) | b;
}

/// a + (b - a) * w / 256 on every channel, w in [0, 256].
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 256 - w;
  const uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
  const uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
  return rb | (ag << 8);
}

/// A colour and alpha multiplied into every source pixel.
struct Tint {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool ModulatesColour() const { return r != 255 || g != 255 || b != 255; }
  bool ModulatesAlpha() const { return a != 255; }
};

using AlphaBlend = std::integral_constant<BlendMode, BlendMode::Alpha>;
using AddBlend = std::integral_constant<BlendMode, BlendMode::Additive>;

/// One source pixel onto one target pixel; the flags are compile-time so the common untinted case carries
/// no multiplies it does not need.
template <BlendMode kMode, bool kAlphaMod, bool kColourMod>
inline void Put(uint32_t* dst, uint32_t src, const Tint& tint) {
  uint32_t a = src >> 24;
  if constexpr (kAlphaMod) a = Div255(a * tint.a);
  if (a == 0) return;
  if constexpr (kColourMod) {
    src = (Div255(((src >> 16) & 0xffu) * tint.r) << 16) | (Div255(((src >> 8) & 0xffu) * tint.g) << 8) |
          Div255((src & 0xffu) * tint.b);
  }
  if constexpr (kMode == BlendMode::Additive) {
    *dst = BlendAdd(src, *dst, a);
  } else if (a == 255) {
    *dst = src | 0xff000000u;
  } else {
    *dst = BlendOver(src, *dst, a);
  }
}

/// Calls `draw` with the blend mode and the two tint flags as types, so each combination gets its own loop.
template <typename Draw>
void Dispatch(BlendMode blend, const Tint& tint, Draw&& draw) {
  auto withMode = [&](auto mode) {
    const bool alphaMod = tint.ModulatesAlpha(), colourMod = tint.ModulatesColour();
    if (alphaMod && colourMod) draw(mode, std::true_type{}, std::true_type{});
    else if (alphaMod) draw(mode, std::true_type{}, std::false_type{});
    else if (colourMod) draw(mode, std::false_type{}, std::true_type{});
    else draw(mode, std::false_type{}, std::false_type{});
  };
  if (blend == BlendMode::Additive) withMode(AddBlend{});
  else withMode(AlphaBlend{});
}

}  // namespace engine::pixel

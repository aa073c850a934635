#pragma once
// The loops behind PixelRows.h, shared by its baseline translation unit and the one built for AVX2. Only
// those two include it; everything here has internal linkage, so each keeps the copy built for its own
// instruction set.

#include <cstdint>

#include <immintrin.h>

#include "engine/render/PixelBlend.h"

namespace engine::pixel {
namespace {

// The scalar rows: the one-pixel routines in a loop. The blend is written without branches (a transparent
// source gives Div255(dst * 255) = dst, an opaque one src), which is what the vector rows compute too.
inline uint32_t FadeAlpha(uint32_t a, uint32_t fade) {
  return fade == 255 ? a : Div255(a * fade);
}

void BlendOverScalar(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  for (int i = 0; i < count; ++i) dst[i] = BlendOver(src[i], dst[i], FadeAlpha(src[i] >> 24, fade));
}

void LerpBlendOverScalar(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                         uint32_t fade) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = Lerp(a[i], b[i], weight);
    dst[i] = BlendOver(s, dst[i], FadeAlpha(s >> 24, fade));
  }
}

// Four pixels as 16-bit channels, two pixels per register: B G R A B G R A.
struct Sse2 {
  using V = __m128i;
  static constexpr int kPixels = 4;
  static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Lo(V v) { return _mm_unpacklo_epi8(v, Zero()); }
  static V Hi(V v) { return _mm_unpackhi_epi8(v, Zero()); }
  static V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static V AlphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }
  static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V Shr8(V a) { return _mm_srli_epi16(a, 8); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V AndNot(V mask, V a) { return _mm_andnot_si128(mask, a); }
  static V SpreadAlpha(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff); }
};

// x / 255 rounded on every 16-bit lane (x below 65536 - 255): Div255 of PixelBlend.h.
template <typename S>
inline typename S::V Div255(typename S::V x) {
  x = S::Add(x, S::Set16(128));
  return S::Shr8(S::Add(x, S::Shr8(x)));
}

// Half a register of source pixels (as 16-bit channels) over the same half of the target.
template <typename S>
inline typename S::V Over(typename S::V s, typename S::V d, typename S::V fade, bool faded) {
  typename S::V a = S::SpreadAlpha(s);
  if (faded) a = Div255<S>(S::Mul(a, fade));
  // The source counts as opaque in the alpha channel: the target's alpha grows towards full.
  const typename S::V alpha = S::AlphaLanes();
  s = S::Or(S::AndNot(alpha, s), S::Shr8(alpha));
  const typename S::V ia = S::Sub(S::Set16(255), a);
  return Div255<S>(S::Add(S::Mul(s, a), S::Mul(d, ia)));
}

template <typename S>
inline typename S::V LerpHalf(typename S::V a, typename S::V b, typename S::V w, typename S::V iw) {
  return S::Shr8(S::Add(S::Mul(a, iw), S::Mul(b, w)));
}

template <typename S>
inline int BlendOverVector(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  const typename S::V f = S::Set16(static_cast<int>(fade));
  const bool faded = fade != 255;
  int i = 0;
  for (; i + S::kPixels <= count; i += S::kPixels) {
    const typename S::V s = S::Load(src + i), d = S::Load(dst + i);
    S::Store(dst + i, S::Pack(Over<S>(S::Lo(s), S::Lo(d), f, faded), Over<S>(S::Hi(s), S::Hi(d), f, faded)));
  }
  return i;
}

// Source pixels with a colour (and alpha) tint multiplied in, each channel rounded as Put rounds it, over
// the target. `tint` is the tint as an ARGB word.
template <typename S>
inline int TintBlendOverVector(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
  uint32_t lanes[S::kPixels];
  for (uint32_t& lane : lanes) lane = tint;
  const typename S::V t = S::Lo(S::Load(lanes)), f = S::Set16(255);
  int i = 0;
  for (; i + S::kPixels <= count; i += S::kPixels) {
    const typename S::V s = S::Load(src + i), d = S::Load(dst + i);
    const typename S::V lo = Div255<S>(S::Mul(S::Lo(s), t)), hi = Div255<S>(S::Mul(S::Hi(s), t));
    S::Store(dst + i, S::Pack(Over<S>(lo, S::Lo(d), f, false), Over<S>(hi, S::Hi(d), f, false)));
  }
  return i;
}

inline void TintBlendOverScalar(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  if (tint.ModulatesAlpha()) {
    for (int i = 0; i < count; ++i) Put<BlendMode::Alpha, true, true>(dst + i, src[i], tint);
  } else {
    for (int i = 0; i < count; ++i) Put<BlendMode::Alpha, false, true>(dst + i, src[i], tint);
  }
}

// One colour with alpha `alpha` over a run (alpha 1..254; the caller fills or skips the others).
template <typename S>
inline int ColourOverVector(uint32_t* dst, uint32_t colour, uint32_t alpha, int count) {
  uint32_t lanes[S::kPixels];
  for (uint32_t& lane : lanes) lane = (colour & 0x00ffffffu) | (alpha << 24);
  const typename S::V s = S::Load(lanes), lo = S::Lo(s), hi = S::Hi(s), f = S::Set16(255);
  int i = 0;
  for (; i + S::kPixels <= count; i += S::kPixels) {
    const typename S::V d = S::Load(dst + i);
    S::Store(dst + i, S::Pack(Over<S>(lo, S::Lo(d), f, false), Over<S>(hi, S::Hi(d), f, false)));
  }
  return i;
}

template <typename S>
inline int LerpBlendOverVector(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight,
                               int count, uint32_t fade) {
  const typename S::V f = S::Set16(static_cast<int>(fade));
  const typename S::V w = S::Set16(static_cast<int>(weight)), iw = S::Set16(static_cast<int>(256 - weight));
  const bool faded = fade != 255;
  int i = 0;
  for (; i + S::kPixels <= count; i += S::kPixels) {
    const typename S::V va = S::Load(a + i), vb = S::Load(b + i), d = S::Load(dst + i);
    const typename S::V lo = LerpHalf<S>(S::Lo(va), S::Lo(vb), w, iw);
    const typename S::V hi = LerpHalf<S>(S::Hi(va), S::Hi(vb), w, iw);
    S::Store(dst + i, S::Pack(Over<S>(lo, S::Lo(d), f, faded), Over<S>(hi, S::Hi(d), f, faded)));
  }
  return i;
}

}  // namespace
}  // namespace engine::pixel

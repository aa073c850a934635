/*
 * Blends runs of ARGB pixels using the best instruction set found on the processor. The plain row
 * functions pass ActiveRowIsa to their With counterparts, which filter the request through Usable
 * and choose a kernel. The SSE2 paths handle whole groups of four pixels and leave the remainder
 * to scalar code. The choice is made once and shared by all rows; outside x86-64 only the scalar
 * loops are built.
 */
#include "engine/render/PixelRows.h"

#include <algorithm>

#include "engine/render/PixelBlend.h"

#if defined(__x86_64__) || defined(_M_X64)
// Also decides where the scalar loops come from: the kernel header when defined, the copies below
// otherwise, because that header needs immintrin.h.
#define DOLLSALON_ROWS_X86 1
#include "engine/render/PixelRowKernels.h"
#endif

namespace engine::pixel {

#ifdef DOLLSALON_ROWS_X86
// Built for AVX2 in their own file.
void BlendOverAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t fade);
void LerpBlendOverAvx2(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                       uint32_t fade);
// Unlike its void neighbours, this returns how many leading pixels are done; BlendColourRowWith
// blends the rest.
int ColourOverAvx2(uint32_t* dst, uint32_t colour, uint32_t alpha, int count);
void TintBlendOverAvx2(uint32_t* dst, const uint32_t* src, int count, const Tint& tint);
#endif

namespace {

#ifndef DOLLSALON_ROWS_X86
// The scalar rows: the one-pixel routines in a loop. The blend is written without branches (a transparent
// source gives Div255(dst * 255) = dst, an opaque one src), which is what the vector rows compute too.
inline uint32_t FadeAlpha(uint32_t a, uint32_t fade) {
  // Only a shortcut: Div255(a * 255) gives a as well.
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

inline void TintBlendOverScalar(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  // The alpha test sits outside the loops. Colour modulation stays on even for a white tint, which
  // changes nothing since Div255(c * 255) is c.
  if (tint.ModulatesAlpha()) {
    for (int i = 0; i < count; ++i) Put<BlendMode::Alpha, true, true>(dst + i, src[i], tint);
  } else {
    for (int i = 0; i < count; ++i) Put<BlendMode::Alpha, false, true>(dst + i, src[i], tint);
  }
}

#endif

#ifdef DOLLSALON_ROWS_X86
void TintBlendOverSse2(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  // Packed in the pixels' own channel order so that each lane multiplies its match. Components
  // must stay within 0..255, or they spill into the neighbouring channel.
  const uint32_t word = (tint.a << 24) | (tint.r << 16) | (tint.g << 8) | tint.b;
  const int done = TintBlendOverVector<Sse2>(dst, src, count, word);
  TintBlendOverScalar(dst + done, src + done, count - done, tint);
}

void BlendOverSse2(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  // The kernel stops at a multiple of four: for count 10 it returns 8, and the scalar loop
  // finishes the last 2.
  const int done = BlendOverVector<Sse2>(dst, src, count, fade);
  BlendOverScalar(dst + done, src + done, count - done, fade);
}

void LerpBlendOverSse2(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                       uint32_t fade) {
  const int done = LerpBlendOverVector<Sse2>(dst, a, b, weight, count, fade);
  LerpBlendOverScalar(dst + done, a + done, b + done, weight, count - done, fade);
}

#endif  // DOLLSALON_ROWS_X86

RowIsa PickIsa() {
#ifdef DOLLSALON_ROWS_X86
  // Fills in the data __builtin_cpu_supports reads, which matters if the first call comes before
  // static constructors have run.
  __builtin_cpu_init();
  // SSE2 needs no test, being part of the x86-64 baseline.
  return __builtin_cpu_supports("avx2") ? RowIsa::Avx2 : RowIsa::Sse2;
#else
  return RowIsa::Scalar;
#endif
}

RowIsa Usable(RowIsa isa) {
  // An unavailable choice drops straight to the scalar loop, not to the next best set: Avx2 on a
  // processor with only SSE2 runs Scalar.
  return RowIsaAvailable(isa) ? isa : RowIsa::Scalar;
}

}  // namespace

bool RowIsaAvailable(RowIsa isa) {
  switch (isa) {
    case RowIsa::Scalar:
      return true;
    case RowIsa::Sse2:
      // The active set is the best one found, so anything above Scalar implies SSE2.
      return ActiveRowIsa() != RowIsa::Scalar;
    case RowIsa::Avx2:
      return ActiveRowIsa() == RowIsa::Avx2;
  }
  return false;
}

RowIsa ActiveRowIsa() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const RowIsa isa = PickIsa();
  return isa;
}

void BlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  switch (Usable(isa)) {
#ifdef DOLLSALON_ROWS_X86
    case RowIsa::Avx2:
      BlendOverAvx2(dst, src, count, fade);
      return;
    case RowIsa::Sse2:
      BlendOverSse2(dst, src, count, fade);
      return;
#endif
    // Without the x86 kernels this is the sole branch, as Usable can then return only Scalar.
    default:
      BlendOverScalar(dst, src, count, fade);
  }
}

void LerpBlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight,
                          int count, uint32_t fade) {
  switch (Usable(isa)) {
#ifdef DOLLSALON_ROWS_X86
    case RowIsa::Avx2:
      LerpBlendOverAvx2(dst, a, b, weight, count, fade);
      return;
    case RowIsa::Sse2:
      LerpBlendOverSse2(dst, a, b, weight, count, fade);
      return;
#endif
    default:
      LerpBlendOverScalar(dst, a, b, weight, count, fade);
  }
}

void BlendOverRow(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  BlendOverRowWith(ActiveRowIsa(), dst, src, count, fade);
}

void LerpBlendOverRow(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                      uint32_t fade) {
  LerpBlendOverRowWith(ActiveRowIsa(), dst, a, b, weight, count, fade);
}

void TintBlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  switch (Usable(isa)) {
#ifdef DOLLSALON_ROWS_X86
    case RowIsa::Avx2:
      TintBlendOverAvx2(dst, src, count, tint);
      return;
    case RowIsa::Sse2:
      TintBlendOverSse2(dst, src, count, tint);
      return;
#endif
    default:
      TintBlendOverScalar(dst, src, count, tint);
  }
}

void TintBlendOverRow(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  TintBlendOverRowWith(ActiveRowIsa(), dst, src, count, tint);
}

void BlendColourRowWith(RowIsa isa, uint32_t* dst, uint32_t colour, uint32_t alpha, int count) {
  // The two extremes need no blending, and handling them here keeps alpha within the 1..254 that
  // ColourOverVector expects.
  if (alpha == 0) return;
  if (alpha == 255) {
    std::fill_n(dst, count, colour | 0xff000000u);
    return;
  }
  // Stays 0 when no vector kernel runs, so the loop at the end covers the whole row.
  int done = 0;
#ifdef DOLLSALON_ROWS_X86
  switch (Usable(isa)) {
    case RowIsa::Avx2:
      done = ColourOverAvx2(dst, colour, alpha, count);
      break;
    case RowIsa::Sse2:
      done = ColourOverVector<Sse2>(dst, colour, alpha, count);
      break;
    default:
      break;
  }
#else
  (void)isa;
#endif
  // The colour's own top byte is replaced by alpha. White at alpha 128 over opaque black gives 128
  // in the colour channels, while the target's alpha stays 255.
  const uint32_t source = (colour & 0x00ffffffu) | (alpha << 24);
  for (int i = done; i < count; ++i) dst[i] = BlendOver(source, dst[i], alpha);
}

void BlendColourRow(uint32_t* dst, uint32_t colour, uint32_t alpha, int count) {
  BlendColourRowWith(ActiveRowIsa(), dst, colour, alpha, count);
}

}  // namespace engine::pixel

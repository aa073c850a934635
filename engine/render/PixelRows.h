#pragma once
// Whole rows of the headless device's alpha blending, four or eight pixels at a time: SSE2 on every x86-64
// processor, AVX2 where the processor has it (picked once, at the first call). Every variant gives exactly
// the pixels the one-pixel routines of PixelBlend.h give; the scalar loops stay for other processors and
// for the tests that hold the vector ones to them.

#include <cstdint>

#include "engine/render/PixelBlend.h"

namespace engine::pixel {

/// dst[i] = src[i] over dst[i] (Put<Alpha, fade != 255, false>): the source alpha is first scaled by
/// `fade` (0..255); fully transparent sources leave the target as it is, fully opaque ones replace it.
void BlendOverRow(uint32_t* dst, const uint32_t* src, int count, uint32_t fade = 255);
/// The same with the source Lerp(a[i], b[i], weight) (weight in 256ths): the row between two filtered
/// source rows of an enlarged picture.
void LerpBlendOverRow(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                      uint32_t fade = 255);
/// dst[i] = src[i] tinted, over dst[i] (Put<Alpha, tint.a != 255, true>): each source channel and its
/// alpha multiplied by the tint's and rounded, as a colour-tinted picture (a pop-up's panel) is drawn.
void TintBlendOverRow(uint32_t* dst, const uint32_t* src, int count, const Tint& tint);
/// One colour over a run of pixels with alpha `alpha` (0..255): a stretched plain row.
void BlendColourRow(uint32_t* dst, uint32_t colour, uint32_t alpha, int count);

/// The instruction sets the rows can run on, for the tests and the benchmarks.
enum class RowIsa { Scalar, Sse2, Avx2 };
/// Whether this processor runs `isa`.
bool RowIsaAvailable(RowIsa isa);
/// The one the rows use.
RowIsa ActiveRowIsa();
/// Each variant on its own (unavailable ones fall back to the scalar loop).
void BlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* src, int count, uint32_t fade);
void BlendColourRowWith(RowIsa isa, uint32_t* dst, uint32_t colour, uint32_t alpha, int count);
void TintBlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* src, int count, const Tint& tint);
void LerpBlendOverRowWith(RowIsa isa, uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight,
                          int count, uint32_t fade);

}  // namespace engine::pixel

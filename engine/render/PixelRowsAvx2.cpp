// The AVX2 rows: this file alone is built for processors with AVX2, and is only called where the
// processor has it.

#include "engine/render/PixelRowKernels.h"

namespace engine::pixel {
namespace {

// Blends rows of 32-bit pixels eight at a time. The struct supplies the vector operations that the
// shared row templates are instantiated with, widening bytes to 16-bit lanes for the arithmetic
// and packing them back. Three of the entry points run the template first, then pass the pixels it
// left over to the scalar version.
struct Avx2 {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm256_setzero_si256(); }
  // Unpacking works within each 128-bit half, so this yields pixels 0, 1, 4, 5 and Hi yields 2, 3,
  // 6, 7. Pack interleaves by halves too, which restores the order without a permute.
  static V Lo(V v) { return _mm256_unpacklo_epi8(v, Zero()); }
  static V Hi(V v) { return _mm256_unpackhi_epi8(v, Zero()); }
  // Saturates signed words to bytes: 300 becomes 255, but 0x8000 and above count as negative and
  // become 0.
  static V Pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static V AlphaLanes() { return _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0); }
  static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  // Keeps the low 16 bits; 255 * 255 = 65025 still fits, read as unsigned, hence the logical shift
  // in Shr8.
  static V Mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V Shr8(V a) { return _mm256_srli_epi16(a, 8); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V AndNot(V mask, V a) { return _mm256_andnot_si256(mask, a); }
  // 0xff picks word 3, the alpha, for all four words of each pixel.
  static V SpreadAlpha(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xff), 0xff); }
};

}  // namespace

void BlendOverAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  const int done = BlendOverVector<Avx2>(dst, src, count, fade);
  BlendOverScalar(dst + done, src + done, count - done, fade);
}

void LerpBlendOverAvx2(uint32_t* dst, const uint32_t* a, const uint32_t* b, uint32_t weight, int count,
                       uint32_t fade) {
  const int done = LerpBlendOverVector<Avx2>(dst, a, b, weight, count, fade);
  LerpBlendOverScalar(dst + done, a + done, b + done, weight, count - done, fade);
}

void TintBlendOverAvx2(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
  const uint32_t word = (tint.a << 24) | (tint.r << 16) | (tint.g << 8) | tint.b;
  const int done = TintBlendOverVector<Avx2>(dst, src, count, word);
  TintBlendOverScalar(dst + done, src + done, count - done, tint);
}

int ColourOverAvx2(uint32_t* dst, uint32_t colour, uint32_t alpha, int count) {
  // No scalar tail here: the template's count goes back to the caller.
  return ColourOverVector<Avx2>(dst, colour, alpha, count);
}

}  // namespace engine::pixel

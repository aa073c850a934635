// The vector rows against the one-pixel blends they stand in for: every variant the processor runs must
// lay down exactly the pixels Put does, at every length (the vector body and the tail), for transparent,
// half and opaque sources, faded or not.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/PixelRows.h"

namespace engine::pixel {
namespace {

// Pixels start as random 32-bit values with alpha in the top byte. The low two bits then choose
// the alpha: a remainder of 0 clears it, 1 forces it to 255, and 2 or 3 leave it random, so about
// half the pixels are fully clear or fully opaque. The low bits survive both edits.
std::vector<uint32_t> RandomPixels(std::mt19937& random, int count) {
  std::vector<uint32_t> pixels(static_cast<size_t>(count));
  std::uniform_int_distribution<uint32_t> any;
  for (uint32_t& p : pixels) {
    p = any(random);
    // Plenty of the alphas the blends treat apart.
    switch (p % 4) {
      case 0:
        p &= 0x00ffffffu;
        break;
      case 1:
        p |= 0xff000000u;
        break;
      default:
        break;
    }
  }
  return pixels;
}

// The reference result for a faded row, built one pixel at a time. The tint is white, so only its
// last field, the fade, can change the outcome.
void PutRow(uint32_t* dst, const uint32_t* src, int count, uint32_t fade) {
  const Tint tint{255, 255, 255, fade};
  for (int i = 0; i < count; ++i) {
    // A fade of 255 goes through the Put variant with its first flag off, other fades through the
    // one with it on. The row functions take the fade as a plain argument and have to match both.
    if (fade == 255) {
      Put<BlendMode::Alpha, false, false>(dst + i, src[i], tint);
    } else {
      Put<BlendMode::Alpha, true, false>(dst + i, src[i], tint);
    }
  }
}

// Labels the variant in failure messages. The return after the switch covers a value outside the
// three enumerators.
std::string Name(RowIsa isa) {
  switch (isa) {
    case RowIsa::Scalar:
      return "scalar";
    case RowIsa::Sse2:
      return "SSE2";
    case RowIsa::Avx2:
      return "AVX2";
  }
  return "?";
}

TEST(PixelRows, EveryVariantBlendsLikeThePixelRoutine) {
  // The fixed seed repeats the same pixels on the next run of the same build, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  for (RowIsa isa : {RowIsa::Scalar, RowIsa::Sse2, RowIsa::Avx2}) {
    // A variant this processor lacks is skipped rather than failed, as running its instructions
    // would crash the test.
    if (!RowIsaAvailable(isa)) continue;
    // An SSE2 register holds four 32-bit pixels and an AVX2 register eight, so the lengths sit
    // just below, on and just above 4, 8 and 16. Zero checks that an empty row is accepted.
    for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 100}) {
      for (uint32_t fade : {255u, 254u, 128u, 1u, 0u}) {
        const auto src = RandomPixels(random, count);
        const auto ground = RandomPixels(random, count);
        // Both copies start from the same ground, because blending reads the destination as well
        // as writing it.
        auto expected = ground, got = ground;
        PutRow(expected.data(), src.data(), count, fade);
        BlendOverRowWith(isa, got.data(), src.data(), count, fade);
        ASSERT_EQ(got, expected) << Name(isa) << ", " << count << " pixels, fade " << fade;

        const auto other = RandomPixels(random, count);
        // The weight runs to 256, not 255, so both ends of the mix are covered along with values
        // between them.
        for (uint32_t weight : {0u, 1u, 97u, 128u, 255u, 256u}) {
          // The expected row is made in two steps, Lerp and then the blend, while
          // LerpBlendOverRowWith does both in one call. The comparison is exact, so the mix has to
          // be rounded the same way before it is blended.
          std::vector<uint32_t> mixed(static_cast<size_t>(count));
          for (int i = 0; i < count; ++i)
            mixed[static_cast<size_t>(i)] =
                Lerp(src[static_cast<size_t>(i)], other[static_cast<size_t>(i)], weight);
          auto expectedMix = ground, gotMix = ground;
          PutRow(expectedMix.data(), mixed.data(), count, fade);
          LerpBlendOverRowWith(isa, gotMix.data(), src.data(), other.data(), weight, count, fade);
          ASSERT_EQ(gotMix, expectedMix)
              << Name(isa) << ", " << count << " pixels, fade " << fade << ", weight " << weight;
        }
      }
    }
  }
}

TEST(PixelRows, ATintedRowBlendsLikeThePixelRoutine) {
  std::mt19937 random(13);
  const Tint tints[] = {{255, 255, 255, 255}, {200, 148, 224, 255}, {255, 247, 252, 128},
                        {0, 0, 0, 255},       {1, 254, 77, 1},      {255, 0, 255, 0}};
  for (RowIsa isa : {RowIsa::Scalar, RowIsa::Sse2, RowIsa::Avx2}) {
    if (!RowIsaAvailable(isa)) continue;
    for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 100}) {
      for (const Tint& tint : tints) {
        const auto src = RandomPixels(random, count);
        const auto ground = RandomPixels(random, count);
        auto expected = ground, got = ground;
        for (int i = 0; i < count; ++i) {
          // Both flags stay on even for the opaque white tint, so that case too is compared with
          // the general tinted blend.
          Put<BlendMode::Alpha, true, true>(&expected[static_cast<size_t>(i)], src[static_cast<size_t>(i)], tint);
        }
        TintBlendOverRowWith(isa, got.data(), src.data(), count, tint);
        ASSERT_EQ(got, expected) << Name(isa) << ", " << count << " pixels, tint " << tint.r << " " << tint.g
                                 << " " << tint.b << " " << tint.a;
      }
    }
  }
}

TEST(PixelRows, AColourRowBlendsLikeThePixelRoutine) {
  std::mt19937 random(11);
  for (RowIsa isa : {RowIsa::Scalar, RowIsa::Sse2, RowIsa::Avx2}) {
    if (!RowIsaAvailable(isa)) continue;
    for (int count : {0, 1, 7, 8, 9, 37}) {
      for (uint32_t alpha : {0u, 1u, 77u, 200u, 254u, 255u}) {
        // The top byte is left zero so that the alpha can be or-ed in below: alpha 200 gives the
        // pixel 0xc8c08040.
        const uint32_t colour = 0x00c08040u;
        const auto ground = RandomPixels(random, count);
        auto expected = ground, got = ground;
        for (uint32_t& p : expected) Put<BlendMode::Alpha, false, false>(&p, colour | (alpha << 24), Tint{});
        BlendColourRowWith(isa, got.data(), colour, alpha, count);
        EXPECT_EQ(got, expected) << Name(isa) << ", " << count << " pixels, alpha " << alpha;
      }
    }
  }
}

TEST(PixelRows, TheRowsRunOnTheWidestSetTheProcessorHas) {
  EXPECT_TRUE(RowIsaAvailable(RowIsa::Scalar));
  EXPECT_TRUE(RowIsaAvailable(ActiveRowIsa()));
#if defined(__x86_64__)
  // SSE2 is part of every x86-64 processor.
  EXPECT_NE(ActiveRowIsa(), RowIsa::Scalar);
  // Comparing two truth values checks both directions: AVX2 is chosen when the processor reports
  // it and is not chosen when it doesn't.
  EXPECT_EQ(ActiveRowIsa() == RowIsa::Avx2, __builtin_cpu_supports("avx2") != 0);
#endif
}

}  // namespace
}  // namespace engine::pixel

#include <gtest/gtest.h>

#include "engine/render/TextHalo.h"

namespace engine {
namespace {

TEST(TextHalo, WidensThenSoftensTheInkInsideAPaddedPicture) {
  // One fully inked pixel in the middle of a 5 x 3 picture, one half-inked pixel at its right edge.
  auto face = Texture::Create(5, 3);
  face->SetPixel32(2, 1, {255, 255, 255, 255});
  face->SetPixel32(4, 1, {255, 255, 255, 128});

  struct Case {
    int spread, softness;
    int pad;
  };
  for (Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{0, 2, 4}, Case{1, 1, 3}, Case{-3, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "spread " << c.spread << ", softness " << c.softness);
    auto halo = MakeTextHalo(*face, c.spread, c.softness);
    ASSERT_EQ(halo->Width(), 5 + 2 * c.pad);
    ASSERT_EQ(halo->Height(), 3 + 2 * c.pad);
    const int cx = 2 + c.pad, cy = 1 + c.pad;
    EXPECT_EQ(halo->GetPixel32(cx, cy).r, 255) << "white";
    const int spread = std::max(c.spread, 0), softness = std::max(c.softness, 0);
    if (softness == 0) {
      // A hard square reach: full inside, clear just outside, the half ink kept half.
      EXPECT_EQ(halo->GetPixel32(cx - spread, cy + spread).a, 255);
      EXPECT_EQ(halo->GetPixel32(cx - spread - 1, cy).a, 0);
      EXPECT_EQ(halo->GetPixel32(cx, cy + spread + 1).a, 0);
      EXPECT_EQ(halo->GetPixel32(4 + c.pad + spread, cy).a, 128);
    } else {
      // Two box passes spread one pixel over 2 x (2 softness) + 1 pixels per axis, thinning outward.
      const int reach = spread + 2 * softness;
      EXPECT_LT(halo->GetPixel32(cx, cy).a, 255);
      EXPECT_GT(halo->GetPixel32(cx - reach, cy).a, 0);
      EXPECT_EQ(halo->GetPixel32(cx - reach - 1, cy).a, 0);
      for (int d = 1; d <= reach; ++d) {
        EXPECT_LE(halo->GetPixel32(cx - d, cy).a, halo->GetPixel32(cx - d + 1, cy).a) << "at " << d;
      }
    }
  }
}

TEST(TextHalo, AClearPictureGivesAClearHalo) {
  auto face = Texture::Create(4, 4);
  auto halo = MakeTextHalo(*face, 2, 2);
  for (Color32 c : halo->Data()) ASSERT_EQ(c.a, 0);
}

}  // namespace
}  // namespace engine

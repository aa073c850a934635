/*
 * Draws shapes into small textures through PixelPainter and reads single pixels back to check
 * coverage, soft edges, blending and erasing. The painter works on the texture it was given, so
 * results are read from the texture directly. Pixel centres lie at half coordinates, which matters
 * for the distances below.
 */
#include "engine/render/PixelPainter.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"

namespace engine {
namespace {

TEST(PixelPainter, ShapesCoverTheirInsideAndLeaveTheOutside) {
  auto t = Texture::Create(64, 64, {0, 0, 0, 0});
  PixelPainter p(*t);
  p.Circle({16, 16}, 8, Color::Red());
  p.RoundedRect({36, 4, 24, 20}, 6, Color::Green());
  p.Triangle({4, 36}, {28, 36}, {16, 60}, Color::Blue());  // counter-clockwise
  p.Triangle({60, 36}, {36, 36}, {48, 60}, Color::White());  // clockwise: same result
  EXPECT_EQ(t->GetPixel32(16, 16), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel32(16, 26).a, 0);
  EXPECT_EQ(t->GetPixel32(48, 14), (Color32{0, 255, 0, 255}));
  // The corner arc is centred on (42, 10); this pixel's centre (36.5, 4.5) is about 7.8 px from
  // it, beyond the radius of 6.
  EXPECT_LT(t->GetPixel32(36, 4).a, 128);  // rounded corner is cut away
  EXPECT_EQ(t->GetPixel32(16, 42), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(t->GetPixel32(5, 58).a, 0);
  EXPECT_EQ(t->GetPixel32(48, 42), (Color32{255, 255, 255, 255}));
}

TEST(PixelPainter, EdgesAreSoftAndColoursBlendOver) {
  auto t = Texture::Create(32, 32, {0, 0, 255, 255});
  PixelPainter p(*t);
  p.Circle({16, 16}, 10, Color(1, 0, 0, 0.5f));
  const Color32 inside = t->GetPixel32(16, 16);
  // Half red over opaque blue gives about 127.5 in both channels, and alpha stays full.
  EXPECT_TRUE(NearColor(inside, {128, 0, 128, 255}, 2));
  // A pixel on the rim is partly covered: between the two colours.
  const Color32 rim = t->GetPixel32(23, 22);  // its centre is 9.92 px out: about half covered
  EXPECT_GT(rim.r, 0);
  EXPECT_LT(rim.r, inside.r);
}

TEST(PixelPainter, LineAndGradient) {
  auto t = Texture::Create(20, 20, {0, 0, 0, 0});
  PixelPainter p(*t);
  p.VerticalGradient(Color::Black(), Color::White());
  EXPECT_EQ(t->GetPixel32(3, 0).r, 0);
  EXPECT_EQ(t->GetPixel32(3, 19).r, 255);
  p.Line({2, 10}, {18, 10}, 4, Color::Red());
  EXPECT_EQ(t->GetPixel32(10, 10), (Color32{255, 0, 0, 255}));
  EXPECT_NE(t->GetPixel32(10, 15), (Color32{255, 0, 0, 255}));
}

TEST(PixelPainter, ErasingCutsShapesOutOfWhatIsThere) {
  auto t = Texture::Create(32, 32, {0, 0, 0, 0});
  PixelPainter p(*t);
  p.Circle({16, 16}, 14, Color::White());
  p.SetErasing(true);
  p.Circle({16, 16}, 8, Color::White());
  EXPECT_EQ(t->GetPixel32(16, 16).a, 0);      // the hole
  // Its centre is about 11.5 px out, between the erased radius 8 and the drawn radius 14.
  EXPECT_EQ(t->GetPixel32(16, 27).a, 255);    // the ring stays
}

}  // namespace
}  // namespace engine

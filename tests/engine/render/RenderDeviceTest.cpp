/*
 * Draws on small headless devices and checks the pixels read back: placement, texture corners,
 * blending, tints, clipping, render targets and lifetimes. The usual path is to clear, draw quads
 * or rectangles, call ReadPixels and look at single pixels with AtTarget. Drawing coordinates and
 * AtTarget count rows from the top, while the pixels of a Texture count from the bottom, so
 * expected values depend on which of the two is used. Most tests share a fixture with a fresh 64 x
 * 48 device; those that compare the two headless ways of drawing create their own.
 */
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PixelAsserts.h"

namespace engine {
namespace {

// Googletest builds a new fixture for each test, so clip rectangles and render targets left set by
// one test don't reach the next.
class RenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateHeadless(64, 48);
    // A fatal failure here keeps the test body from running, so the tests can use the device
    // without checking it again.
    ASSERT_TRUE(device);
  }
  // Reads whatever target is current, not necessarily the main surface. The check is an EXPECT
  // because the fatal ASSERT forms only compile in functions returning void.
  std::shared_ptr<Texture> Frame() {
    auto frame = device->ReadPixels();
    EXPECT_TRUE(frame);
    return frame;
  }
  std::unique_ptr<RenderDevice> device;
};

// 2x2 texture: bottom-left red, bottom-right green, top-left blue, top-right white.
std::shared_ptr<Texture> Quadrants() {
  auto texture = Texture::Create(2, 2);
  // Point filtering keeps the four colours from running into each other when the texture is
  // stretched.
  texture->SetFilter(FilterMode::Point);
  texture->SetPixel32(0, 0, {255, 0, 0, 255});
  texture->SetPixel32(1, 0, {0, 255, 0, 255});
  texture->SetPixel32(0, 1, {0, 0, 255, 255});
  texture->SetPixel32(1, 1, {255, 255, 255, 255});
  return texture;
}

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(RenderDeviceTest, HeadlessSurfaceIsSoftwareAndSized) {
  EXPECT_TRUE(device->IsSoftware());
  EXPECT_EQ(device->Width(), 64);
  EXPECT_EQ(device->Height(), 48);
  // A surface without width is refused with a null device.
  EXPECT_FALSE(RenderDevice::CreateHeadless(0, 10));
}

TEST_F(RenderDeviceTest, ReadPixelsPutsTheTopOfTheScreenAtTheTopRow) {
  device->Clear(Color::Black());
  device->FillRect({0, 0, 8, 4}, Color::Red());
  auto frame = Frame();
  EXPECT_EQ(frame->Width(), 64);
  // GetPixel32 counts rows from the bottom, so the top row of a 48-pixel-high frame is 47.
  EXPECT_EQ(frame->GetPixel32(2, 47), kRed);
  EXPECT_EQ(frame->GetPixel32(2, 0), kBlack);
  // The rectangle covers columns 0 to 7 and rows 0 to 3; its right and bottom edges, 8 and 4, are
  // already outside.
  EXPECT_EQ(AtTarget(*frame, 7, 3), kRed);
  EXPECT_EQ(AtTarget(*frame, 8, 3), kBlack);
  EXPECT_EQ(AtTarget(*frame, 7, 4), kBlack);
}

// The pieces of a sliced panel meet at fractional positions: wherever the fractions fall, the pieces meet
// on one pixel column and row, with no seam of background between them and no overlap.
TEST(RenderDeviceSlices, PiecesThatMeetAtAnEdgeLeaveNoSeam) {
  for (HeadlessDrawing drawing : {HeadlessDrawing::Own, HeadlessDrawing::Sdl}) {
    for (float left : {10.0f, 10.3f, 10.45f, 10.6f}) {
      auto device = RenderDevice::CreateHeadless(64, 48, drawing);
      ASSERT_TRUE(device);
      auto red = Texture::Create(3, 3, {255, 0, 0, 255});
      auto green = Texture::Create(3, 3, {0, 255, 0, 255});
      red->SetFilter(FilterMode::Point);
      green->SetFilter(FilterMode::Point);
      device->Clear(Color::Black());
      // Widths whose fractions round the other way from the edges they end on.
      const float edge = left + 20.4f, bottom = 5.4f + 12.4f;
      device->DrawQuad(Quad::Rectangle({left, 5.4f, edge - left, bottom - 5.4f}, red.get()));
      device->DrawQuad(Quad::Rectangle({edge, 5.4f, 9.4f, bottom - 5.4f}, green.get()));
      device->DrawQuad(Quad::Rectangle({left, bottom, edge - left, 6.4f}, green.get()));
      auto frame = device->ReadPixels();
      ASSERT_TRUE(frame);
      // The pieces should meet at the rounded edge, not at the rounded start plus the rounded
      // width. With left 10.3 the edge is 30.7 and the seam column 31, where rounding 10.3 and
      // 20.4 apart would give 30. Downwards, 17.8 gives row 18, against 5 + 12 = 17.
      const int seamX = static_cast<int>(std::round(edge)), seamY = static_cast<int>(std::round(bottom));
      const std::string where = std::string(drawing == HeadlessDrawing::Own ? "own" : "SDL") + " drawing, left " +
                                std::to_string(left);
      // The pixel just before the seam belongs to the red piece and the seam pixel to the green
      // one. Background showing at either place would be a gap, and the wrong colour an overlap.
      EXPECT_EQ(AtTarget(*frame, seamX - 1, 10), kRed) << where;
      EXPECT_EQ(AtTarget(*frame, seamX, 10), kGreen) << where;
      EXPECT_EQ(AtTarget(*frame, 15, seamY - 1), kRed) << where;
      EXPECT_EQ(AtTarget(*frame, 15, seamY), kGreen) << where;
    }
  }
}

// A pair of texture coordinates and the colours then expected at the quad's corners, named as they
// appear on the screen.
struct UvCase {
  const char* name;
  Vec2 uvMin, uvMax;
  Color32 topLeft, topRight, bottomLeft, bottomRight;
};

class RenderDeviceUv : public RenderDeviceTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(RenderDeviceUv, TexturedQuadLandsWhereAskedWithItsCorners) {
  const UvCase& c = GetParam();
  auto texture = Quadrants();
  device->Clear(Color::Black());
  Quad quad = Quad::Rectangle({10, 10, 20, 20}, texture.get());
  quad.uvMin = c.uvMin;
  quad.uvMax = c.uvMax;
  device->DrawQuad(quad);
  auto frame = Frame();
  // The quad covers pixels 10 to 29, so each of the four texels fills a 10 x 10 block. The samples
  // at 12 and 27 lie well inside those blocks.
  EXPECT_TRUE(NearColor(AtTarget(*frame, 12, 12), c.topLeft));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 27, 12), c.topRight));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 12, 27), c.bottomLeft));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 27, 27), c.bottomRight));
  // Edges: inside on the first row and column, outside just past the rectangle.
  EXPECT_NE(AtTarget(*frame, 10, 10), kBlack);
  EXPECT_NE(AtTarget(*frame, 29, 29), kBlack);
  EXPECT_EQ(AtTarget(*frame, 9, 15), kBlack);
  EXPECT_EQ(AtTarget(*frame, 30, 15), kBlack);
  EXPECT_EQ(AtTarget(*frame, 15, 9), kBlack);
  EXPECT_EQ(AtTarget(*frame, 15, 30), kBlack);
}

// Texture coordinate (0, 0) is the bottom-left texel, so the plain case shows red at the bottom
// left and blue above it. Swapping the two x values mirrors left and right, and swapping the y
// values mirrors top and bottom.
INSTANTIATE_TEST_SUITE_P(Flips, RenderDeviceUv,
                         ::testing::Values(UvCase{"Plain", {0, 0}, {1, 1}, kBlue, kWhite, kRed, kGreen},
                                           UvCase{"FlipX", {1, 0}, {0, 1}, kWhite, kBlue, kGreen, kRed},
                                           UvCase{"FlipY", {0, 1}, {1, 0}, kRed, kGreen, kBlue, kWhite},
                                           UvCase{"FlipBoth", {1, 1}, {0, 0}, kGreen, kRed, kWhite, kBlue}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RenderDeviceTest, QuarterTurnedQuadKeepsItsCornersOnTheTriangleRasterizer) {
  // Not an upright rectangle of the texture, so this one is drawn as two triangles.
  auto texture = Quadrants();
  device->Clear(Color::Black());
  Quad quad;
  quad.texture = texture.get();
  // Corners run bottom-left, bottom-right, top-right, top-left of the texture. Here the texture's
  // bottom-left lands at the target's top left and its bottom-right at the target's bottom left,
  // which gives the quarter turn.
  quad.corners = {Vec2{10, 10}, Vec2{10, 30}, Vec2{30, 30}, Vec2{30, 10}};
  device->DrawQuad(quad);
  auto frame = Frame();
  EXPECT_TRUE(NearColor(AtTarget(*frame, 13, 13), kRed));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 13, 26), kGreen));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 26, 26), kWhite));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 26, 13), kBlue));
  EXPECT_EQ(AtTarget(*frame, 32, 20), kBlack);

  // The two triangles share the diagonal without blending it twice.
  device->Clear(Color::Blue());
  Quad half = Quad::Rectangle({10, 10, 20, 20}, nullptr, Color(1, 0, 0, 0.5f));
  half.colors[2] = Color(1, 0, 0, 0.5f);
  device->DrawQuad(half);
  auto blended = Frame();
  // Both diagonals are walked, so the check holds whichever one the quad is split along. One blend
  // of half red over blue gives red 128; a pixel blended twice would reach about 191.
  for (int i = 11; i < 29; ++i) EXPECT_TRUE(NearColor(AtTarget(*blended, i, 39 - i), {128, 0, 127, 255})) << i;
  for (int i = 11; i < 29; ++i) EXPECT_TRUE(NearColor(AtTarget(*blended, i, i), {128, 0, 127, 255})) << i;
}

// One blend mode with the background it draws over, the source colour and the result, shared by
// the textured and the untextured check.
struct BlendCase {
  const char* name;
  Color background;
  Color32 source;  // texture pixel
  BlendMode blend;
  Color32 expected;
};

class RenderDeviceBlend : public RenderDeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(RenderDeviceBlend, CombinesWithTheBackground) {
  const BlendCase& c = GetParam();
  // The texture has a single colour, so stretching it to 32 x 32 gives the same value whatever the
  // filter.
  auto texture = Texture::Create(4, 4, c.source);
  device->Clear(c.background);
  Quad quad = Quad::Rectangle({0, 0, 32, 32}, texture.get());
  quad.blend = c.blend;
  device->DrawQuad(quad);
  // The untextured path must blend the same way.
  device->FillRect({32, 0, 32, 32}, c.source.ToColor(), c.blend);
  auto frame = Frame();
  EXPECT_TRUE(NearColor(AtTarget(*frame, 16, 16), c.expected, 3));
  EXPECT_TRUE(NearColor(AtTarget(*frame, 48, 16), c.expected, 3));
}

// AlphaHalf keeps 127/255 of the blue, which leaves 127 next to red 128. Additive sums 100 + 100
// to 200, while 200 + 100 is held at 255. Premultiplied adds its red 128 without scaling it by
// alpha: 128 + 127 = 255, and the other channels keep 127 of the white.
INSTANTIATE_TEST_SUITE_P(
    Modes, RenderDeviceBlend,
    ::testing::Values(BlendCase{"AlphaHalf", Color::Blue(), {255, 0, 0, 128}, BlendMode::Alpha, {128, 0, 127, 255}},
                      BlendCase{"AlphaOpaque", Color::Blue(), {0, 255, 0, 255}, BlendMode::Alpha, kGreen},
                      BlendCase{"AlphaClear", Color::Blue(), {255, 0, 0, 0}, BlendMode::Alpha, kBlue},
                      BlendCase{"Additive", Color(100 / 255.f, 0, 0), {100, 50, 0, 255}, BlendMode::Additive,
                                {200, 50, 0, 255}},
                      BlendCase{"AdditiveSaturates", Color(200 / 255.f, 0, 0), {100, 0, 0, 255},
                                BlendMode::Additive, {255, 0, 0, 255}},
                      BlendCase{"Premultiplied", Color::White(), {128, 0, 0, 128}, BlendMode::Premultiplied,
                                {255, 127, 127, 255}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RenderDeviceTest, VertexColoursTintAndInterpolate) {
  // A white texture leaves the vertex colour unchanged, so the pixel read back is the tint itself.
  auto white = Texture::Create(2, 2, {255, 255, 255, 255});
  device->Clear(Color::Black());
  Quad tinted = Quad::Rectangle({0, 0, 16, 16}, white.get(), Color(1, 0.5f, 0));
  device->DrawQuad(tinted);
  Quad gradient = Quad::Rectangle({20, 0, 40, 40});
  gradient.colors = {Color::Red(), Color::Red(), Color::Blue(), Color::Blue()};  // bottom red, top blue
  device->DrawQuad(gradient);
  auto frame = Frame();
  EXPECT_TRUE(NearColor(AtTarget(*frame, 8, 8), {255, 128, 0, 255}));
  // The gradient covers rows 0 to 39, so row 20 is about halfway and should hold nearly equal red
  // and blue. The end rows are sampled slightly inside, where the mix isn't quite pure.
  const Color32 top = AtTarget(*frame, 40, 1), middle = AtTarget(*frame, 40, 20), bottom = AtTarget(*frame, 40, 38);
  EXPECT_GT(top.b, 240);
  EXPECT_GT(bottom.r, 240);
  EXPECT_NEAR(middle.r, 128, 12);
  EXPECT_NEAR(middle.b, 128, 12);
}

TEST_F(RenderDeviceTest, ClipRectLimitsDrawingAndClearsAway) {
  device->Clear(Color::Black());
  // The clip covers columns 8 to 23 and rows 8 to 15. Both draws below span the whole surface, so
  // green outside that area would mean that FillRect or DrawQuad ignored the clip.
  device->SetClipRect({8, 8, 16, 8});
  ASSERT_TRUE(device->ClipRect());
  device->FillRect({0, 0, 64, 48}, Color::Green());
  device->DrawQuad(Quad::Rectangle({0, 0, 64, 48}, nullptr, Color::Green()));
  device->ClearClip();
  EXPECT_FALSE(device->ClipRect());
  // This rectangle lies outside the old clip, so it appears only if ClearClip really lifted it.
  device->FillRect({0, 40, 4, 4}, Color::Red());
  auto frame = Frame();
  EXPECT_EQ(AtTarget(*frame, 8, 8), kGreen);
  EXPECT_EQ(AtTarget(*frame, 23, 15), kGreen);
  EXPECT_EQ(AtTarget(*frame, 7, 10), kBlack);
  EXPECT_EQ(AtTarget(*frame, 24, 10), kBlack);
  EXPECT_EQ(AtTarget(*frame, 10, 16), kBlack);
  EXPECT_EQ(AtTarget(*frame, 1, 41), kRed);
}

TEST_F(RenderDeviceTest, EmptyClipRectHidesEverything) {
  device->Clear(Color::Black());
  // A clip of zero width must hide the drawing, not be taken for having no clip.
  device->SetClipRect({10, 10, 0, 5});
  device->FillRect({0, 0, 64, 48}, Color::Green());
  auto frame = Frame();
  // ASSERT stops at the first wrong pixel, where EXPECT could report up to 64 x 48 = 3072 of them.
  for (Color32 c : frame->GetPixels32()) ASSERT_EQ(c, kBlack);
}

TEST_F(RenderDeviceTest, RenderTargetStartsTransparentAndReadsBackAlone) {
  // The blue goes to the main surface before the switch, and is looked for at the end to show that
  // drawing on the target left it alone.
  device->Clear(Color::Blue());
  auto target = device->CreateRenderTarget(32, 16);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  EXPECT_EQ(device->TargetWidth(), 32);
  EXPECT_EQ(device->TargetHeight(), 16);
  device->FillRect({0, 0, 8, 8}, Color(1, 0, 0, 1));
  device->FillRect({16, 0, 8, 8}, Color(0, 1, 0, 0.5f));
  // ReadPixels follows the current target, so this picture is 32 x 16 and not the size of the main
  // surface.
  auto picture = device->ReadPixels();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 32);
  EXPECT_EQ(picture->Height(), 16);
  EXPECT_EQ(AtTarget(*picture, 4, 4), kRed);
  const Color32 half = AtTarget(*picture, 20, 4);
  // Half-opaque green over a transparent ground has to keep its alpha near 128, so that the
  // picture can itself be blended later.
  EXPECT_NEAR(half.a, 128, 2);
  EXPECT_GT(half.g, 0);
  EXPECT_EQ(AtTarget(*picture, 4, 12), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(AtTarget(*picture, 30, 2), (Color32{0, 0, 0, 0}));

  // Passing null makes the main surface current again.
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  auto frame = Frame();
  EXPECT_EQ(frame->Width(), 64);
  EXPECT_EQ(AtTarget(*frame, 4, 4), kBlue) << "the main surface is untouched";
  EXPECT_FALSE(device->CreateRenderTarget(0, 4));
}

TEST_F(RenderDeviceTest, ScopedTargetRestoresTheMainSurface) {
  auto target = device->CreateRenderTarget(8, 8);
  ASSERT_TRUE(target);
  {
    // The scope makes the target current while it lives and puts the main surface back when the
    // block ends.
    ScopedRenderTarget scope(*device, *target);
    EXPECT_EQ(device->TargetWidth(), 8);
    device->Clear(Color::Red());
  }
  EXPECT_EQ(device->TargetWidth(), 64);
  // A target destroyed while current falls back to the main surface.
  device->SetRenderTarget(target.get());
  // The device was given a plain pointer, so destroying the target has to stop the device from
  // using it. The clear below then lands on the main surface.
  target.reset();
  EXPECT_EQ(device->TargetWidth(), 64);
  device->Clear(Color::Green());
  EXPECT_EQ(AtTarget(*Frame(), 1, 1), kGreen);
}

TEST_F(RenderDeviceTest, DestroyedTextureDrawsNothing) {
  auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
  device->Clear(Color::Black());
  device->DrawQuad(Quad::Rectangle({0, 0, 16, 16}, texture.get()));
  // Destroy ends the texture while the shared pointer still keeps the object, so the second quad
  // passes a valid pointer to a destroyed texture. What the first quad drew stays.
  texture->Destroy();
  device->DrawQuad(Quad::Rectangle({20, 0, 16, 16}, texture.get()));
  auto frame = Frame();
  EXPECT_EQ(AtTarget(*frame, 8, 8), kRed);
  EXPECT_EQ(AtTarget(*frame, 28, 8), kBlack);
}

TEST(RenderDeviceLifetime, TargetsAndTexturesMayOutliveTheDevice) {
  // Both headless ways of drawing keep a cache that watches the texture: SDL copies, or snapshots.
  for (HeadlessDrawing drawing : {HeadlessDrawing::Sdl, HeadlessDrawing::Own}) {
    auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
    // Declared outside the inner block, so that the target is still there after the device has
    // gone.
    std::unique_ptr<RenderTarget> target;
    {
      auto device = RenderDevice::CreateHeadless(16, 16, drawing);
      ASSERT_TRUE(device);
      device->DrawQuad(Quad::Rectangle({0, 0, 4, 4}, texture.get()));
      target = device->CreateRenderTarget(8, 8);
      ASSERT_TRUE(target);
      // A count of one shows that the draw put the texture in the cache. Without that entry the
      // steps after the block would prove nothing about outliving it.
      if (drawing == HeadlessDrawing::Sdl) {
        EXPECT_EQ(device->Uploads().Count(), 1u);
      } else {
        ASSERT_TRUE(device->Snapshots());
        EXPECT_EQ(device->Snapshots()->Count(), 1u);
      }
    }
    // The device has cleared the target's native handle on its way out, so the target has nothing
    // of the dead device left to release.
    EXPECT_EQ(target->Native(), nullptr);
    target.reset();
    texture->Apply();
    texture.reset();  // must not reach the dead cache (the sanitizer build checks this)
  }
}

}  // namespace
}  // namespace engine

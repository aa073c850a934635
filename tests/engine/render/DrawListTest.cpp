/*
 * Submits sprites and quads to a draw list, renders them on a headless device and checks single
 * pixels of the picture read back. The fixture holds the device, camera and list; a test adds
 * entries, calls Render and probes positions worked out from the 10 pixels per unit scale. Tests
 * that draw a changed setup clear the list before submitting again. Covered are placement,
 * sorting, destroyed textures, and the material effects that tint, brighten or mask a sprite.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"

namespace engine {
namespace {

// 100 x 100 target, 10 target pixels per world unit, world origin at the centre.
class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateHeadless(100, 100);
    ASSERT_TRUE(device);
    camera.orthographicSize = 5;
    camera.position = {0, 0, -10};
    camera.pixelWidth = 100;
    camera.pixelHeight = 100;
  }
  // The clear to black gives uncovered pixels a known value, which the kBlack checks and the blend
  // results rely on.
  std::shared_ptr<Texture> Render() {
    device->Clear(Color::Black());
    list.Draw(*device, camera);
    return device->ReadPixels();
  }
  // The pivot is the centre, so the default 20 pixels at 10 per unit give a 2 x 2 unit sprite that
  // covers target pixels 40..59 both ways when placed at the origin.
  static std::shared_ptr<Sprite> Solid(Color32 c, int size = 20) {
    auto texture = Texture::Create(size, size, c);
    texture->SetFilter(FilterMode::Point);
    return Sprite::Create(texture, {}, {0.5f, 0.5f}, 10.0f);
  }
  // The position's z is not copied into the key; a test that sorts by depth has to set both.
  static SpriteDrawParams At(Vec3 position, SortKey key = {}) {
    SpriteDrawParams params;
    params.world = Mat4::Translate(position);
    params.key = key;
    return params;
  }
  std::unique_ptr<RenderDevice> device;
  CameraMath camera;
  DrawList list;
};

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(DrawListTest, SpriteIsPlacedByPivotScaleAndCamera) {
  // 20 px at 10 ppu: 2 x 2 world units, 20 x 20 target pixels; pivot at the bottom-left corner.
  auto texture = Texture::Create(20, 20, {255, 0, 0, 255});
  auto sprite = Sprite::Create(texture, {}, {0, 0}, 10.0f);
  list.AddSprite(*sprite, At({1, 1, 0}));
  auto frame = Render();
  // World (1, 1) is target (60, 40); the sprite covers x 60..79, y 20..39.
  EXPECT_EQ(AtTarget(*frame, 61, 38), kRed);
  // The two red probes sit one pixel inside opposite corners, and the three black ones two pixels
  // beyond the left, bottom and top edges.
  EXPECT_EQ(AtTarget(*frame, 78, 21), kRed);
  EXPECT_EQ(AtTarget(*frame, 58, 30), kBlack);
  EXPECT_EQ(AtTarget(*frame, 70, 41), kBlack);
  EXPECT_EQ(AtTarget(*frame, 70, 18), kBlack);
}

TEST_F(DrawListTest, FlipXMirrorsAboutThePivot) {
  auto texture = Texture::Create(20, 10, {255, 0, 0, 255});  // left half red, right half green
  for (int y = 0; y < 10; ++y) {
    for (int x = 10; x < 20; ++x) texture->SetPixel32(x, y, {0, 255, 0, 255});
  }
  auto sprite = Sprite::Create(texture, {}, {0.5f, 0.5f}, 10.0f);
  SpriteDrawParams params = At({0, 0, 0});
  list.AddSprite(*sprite, params);
  auto plain = Render();
  // The sprite covers x 40..59, so 45 falls in its left half and 55 in its right.
  EXPECT_EQ(AtTarget(*plain, 45, 50), kRed);
  EXPECT_EQ(AtTarget(*plain, 55, 50), kGreen);
  list.Clear();
  params.flipX = true;
  list.AddSprite(*sprite, params);
  auto flipped = Render();
  // With a centred pivot the flipped sprite covers the same pixels, and only the halves trade
  // places.
  EXPECT_EQ(AtTarget(*flipped, 45, 50), kGreen);
  EXPECT_EQ(AtTarget(*flipped, 55, 50), kRed);
}

struct OrderCase {
  const char* name;
  // Each key is given as layer, order, z.
  SortKey red, green, blue;  // submitted in this order
  Color32 onTop;
};

class DrawListOrder : public DrawListTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawListOrder, SortingKeyDecidesWhatIsOnTop) {
  const OrderCase& c = GetParam();
  auto red = Solid(kRed), green = Solid(kGreen), blue = Solid(kBlue);
  // The key's z is also used as the world z, so the depth sorted by and the depth drawn at agree.
  list.AddSprite(*red, At({0, 0, c.red.z}, c.red));
  list.AddSprite(*green, At({0, 0, c.green.z}, c.green));
  list.AddSprite(*blue, At({0, 0, c.blue.z}, c.blue));
  EXPECT_EQ(list.Count(), 3u);
  // All three sprites are opaque, equal in size and centred, so this pixel shows only the one
  // drawn last.
  EXPECT_EQ(AtTarget(*Render(), 50, 50), c.onTop);
}

// Layer is compared first, then order, then z, where the smaller z is nearer to the camera at -10.
// In LayerBeatsOrder green wins with layer 1 and order -5 over red's order 100; in OrderBeatsZ red
// wins with order 1 although its z of 5 is the farthest.
INSTANTIATE_TEST_SUITE_P(
    Keys, DrawListOrder,
    ::testing::Values(OrderCase{"SubmissionBreaksTies", {}, {}, {}, kBlue},
                      OrderCase{"HigherOrderOnTop", {0, 5, 0}, {0, 1, 0}, {0, 2, 0}, kRed},
                      OrderCase{"LayerBeatsOrder", {0, 100, 0}, {1, -5, 0}, {0, 50, 0}, kGreen},
                      OrderCase{"NearerZOnTop", {0, 0, 3}, {0, 0, -2}, {0, 0, 1}, kGreen},
                      OrderCase{"OrderBeatsZ", {0, 1, 5}, {0, 0, -5}, {0, 0, -5}, kRed}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DrawListTest, DestroyedSpritesAndTexturesAreSkipped) {
  auto sprite = Solid(kRed);
  auto gone = Solid(kGreen);
  gone->GetTexture()->Destroy();
  list.AddSprite(*sprite, At({0, 0, 0}));
  list.AddSprite(*gone, At({0, 0, 0}));
  // The sprite whose texture was already destroyed is turned away on submission and takes no
  // entry.
  EXPECT_EQ(list.Count(), 1u);
  // Destroyed after submission: still nothing drawn, and nothing crashes.
  auto late = Solid(kBlue);
  list.AddSprite(*late, At({0, 0, 0}));
  late->GetTexture()->Destroy();
  // Blue was submitted after red with an equal key, so it would cover red if it were still drawn.
  EXPECT_EQ(AtTarget(*Render(), 50, 50), kRed);
}

TEST_F(DrawListTest, GradientColoursTopToBottomAndLeftToRight) {
  // White lets the gradient colours through unchanged. The sprite covers 10..89, so the probes at
  // 11 and 88 lie just inside its edges, where the colour is almost purely one end of the
  // gradient.
  auto sprite = Solid({255, 255, 255, 255}, 80);  // 80 x 80 target pixels centred
  MaterialValues material;
  material.gradient = GradientDirection::TopToBottom;
  material.gradientFrom = Color::Red();
  material.gradientTo = Color::Blue();
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  auto vertical = Render();
  EXPECT_GT(AtTarget(*vertical, 50, 11).r, 240);
  EXPECT_LT(AtTarget(*vertical, 50, 11).b, 15);
  EXPECT_GT(AtTarget(*vertical, 50, 88).b, 240);

  list.Clear();
  material.gradient = GradientDirection::LeftToRight;
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  auto horizontal = Render();
  EXPECT_GT(AtTarget(*horizontal, 11, 50).r, 240);
  EXPECT_GT(AtTarget(*horizontal, 88, 50).b, 240);
}

TEST_F(DrawListTest, BrightnessPulseAddsAScaledSecondPass) {
  auto sprite = Solid({100, 60, 20, 255});
  MaterialValues material;
  material.brightness = 0.5f;
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  // The pulse is an entry of its own, so one sprite counts twice.
  EXPECT_EQ(list.Count(), 2u);
  // The second pass adds half the colour: 100 + 50, 60 + 30, 20 + 10.
  EXPECT_TRUE(NearColor(AtTarget(*Render(), 50, 50), {150, 90, 30, 255}, 3));

  // The pulse stays with its sprite in the order: a sprite on top covers both passes.
  auto cover = Solid(kGreen, 10);
  list.AddSprite(*cover, At({0, 0, 0}, {0, 1, 0}));
  // A pulse drawn after the cover would add red and blue to this pixel, and the exact match with
  // green would fail.
  EXPECT_EQ(AtTarget(*Render(), 50, 50), kGreen);
}

TEST_F(DrawListTest, RevealMaskMultipliesAlphaAndIsComposedOnlyOnChange) {
  auto sprite = Solid({255, 0, 0, 255}, 20);
  // Two texels stretched over the sprite: the first governs its left half, the second its right.
  auto mask = Texture::Create(2, 1, {0, 0, 0, 0});
  mask->SetPixel32(0, 0, {0, 0, 0, 255});  // left half revealed
  MaterialValues material;
  material.revealMask = mask;
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  auto first = Render();
  EXPECT_EQ(AtTarget(*first, 45, 50), kRed);
  EXPECT_EQ(AtTarget(*first, 55, 50), kBlack);
  EXPECT_EQ(material.revealCache.ComposeCount(), 1u);

  list.Clear();
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  // The picture is not needed, but the draw has to run so that a mask composed while drawing would
  // be counted too.
  Render();
  EXPECT_EQ(material.revealCache.ComposeCount(), 1u) << "nothing changed";

  mask->SetPixel32(1, 0, {255, 0, 0, 128});
  mask->Apply();
  list.Clear();
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  auto second = Render();
  EXPECT_EQ(material.revealCache.ComposeCount(), 2u);
  // Mask alpha 128 leaves 255 * 128 / 255 = 128 of the red over black.
  EXPECT_TRUE(NearColor(AtTarget(*second, 55, 50), {128, 0, 0, 255}, 3));

  // The red channel variant: the same mask now reveals only the right half.
  material.revealChannel = MaskChannel::Red;
  list.Clear();
  list.AddSprite(*sprite, At({0, 0, 0}), &material);
  auto red = Render();
  // The left texel has red 0 and hides its half despite alpha 255; the right one has red 255 and
  // shows fully despite alpha 128.
  EXPECT_EQ(AtTarget(*red, 45, 50), kBlack);
  EXPECT_EQ(AtTarget(*red, 55, 50), kRed);
}

TEST_F(DrawListTest, RawQuadsUseWorldCornersAndBlend) {
  // Corners run counter-clockwise from the bottom left and span target pixels 40..59 both ways.
  std::array<Vec3, 4> corners = {Vec3{-1, -1, 0}, Vec3{1, -1, 0}, Vec3{1, 1, 0}, Vec3{-1, 1, 0}};
  const Color half = Color(0, 1, 0, 0.5f);
  list.AddQuad(nullptr, {0, 0}, {1, 1}, corners, {half, half, half, half}, BlendMode::Alpha, {});
  auto frame = Render();
  // Half-transparent green over black gives 255 * 0.5, about 128, while the target stays opaque.
  EXPECT_TRUE(NearColor(AtTarget(*frame, 50, 50), {0, 128, 0, 255}));
  EXPECT_EQ(AtTarget(*frame, 50, 35), kBlack);
}

}  // namespace
}  // namespace engine

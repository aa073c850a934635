#include <gtest/gtest.h>

#include "foundation/helpers/SpriteExtensions.h"
#include "foundation/layout/ScreenUtility.h"

namespace game {
namespace {

// Every pixel of the 6 x 4 atlas is different: red is x, green is y.
std::shared_ptr<engine::Texture> Atlas() {
  auto atlas = engine::Texture::Create(6, 4, {0, 0, 0, 255}, "atlas");
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) atlas->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
  }
  atlas->SetFilter(engine::FilterMode::Point);
  atlas->SetWrap(engine::WrapMode::Repeat);
  return atlas;
}

TEST(SpriteSnapshotTest, CopiesOnlyTheSpritesRectangleIntoATextureOfItsOwn) {
  auto atlas = Atlas();
  // A rectangle of 3.8 x 2.5 pixels at (1.9, 1) reads as 3 x 2 whole pixels from column 1.
  auto sprite = engine::Sprite::Create(atlas, {1.9f, 1, 3.8f, 2.5f}, {0.25f, 0.75f}, 50, "shoe");

  auto copy = SpriteExtensions::ToSnapshot(sprite);
  ASSERT_NE(copy, nullptr);
  const auto& texture = copy->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_NE(texture, atlas);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const engine::Color32 pixel = texture->GetPixel32(x, y);
      EXPECT_EQ(pixel.r, x + 1);
      EXPECT_EQ(pixel.g, y + 1);
      EXPECT_EQ(pixel.b, 7);
    }
  }
  EXPECT_EQ(copy->GetRect(), (engine::Rect{0, 0, 3, 2}));
  EXPECT_EQ(copy->Pivot().x, 0.25f);
  EXPECT_EQ(copy->Pivot().y, 0.75f);
  EXPECT_EQ(copy->PixelsPerUnit(), 50);
  EXPECT_EQ(copy->Name(), "shoe");
  EXPECT_EQ(texture->Filter(), engine::FilterMode::Point);
  EXPECT_EQ(texture->Wrap(), engine::WrapMode::Clamp);

  // The copy no longer depends on the atlas: repainting or freeing it leaves the copy as it was.
  atlas->SetPixel32(2, 1, {200, 200, 200, 255});
  atlas->Destroy();
  EXPECT_FALSE(copy->IsDestroyed());
  EXPECT_EQ(texture->GetPixel32(1, 0).r, 2);
}

TEST(SpriteSnapshotTest, NothingToCopyGivesNoSprite) {
  EXPECT_EQ(SpriteExtensions::ToSnapshot(static_cast<const engine::Sprite*>(nullptr)), nullptr);

  auto withoutTexture = engine::Sprite::Create(nullptr);
  EXPECT_EQ(SpriteExtensions::ToSnapshot(withoutTexture), nullptr);

  auto atlas = Atlas();
  auto unloaded = engine::Sprite::Create(atlas, {0, 0, 2, 2});
  atlas->Destroy();
  EXPECT_EQ(SpriteExtensions::ToSnapshot(unloaded), nullptr);

  // Less than a whole pixel wide leaves nothing to copy.
  auto sliver = engine::Sprite::Create(Atlas(), {1, 1, 0.5f, 2});
  EXPECT_EQ(SpriteExtensions::ToSnapshot(sliver), nullptr);
}

TEST(ScreenUtilityTest, ConvertsAtTheScreensDensity) {
  const int width = Screen::width();
  const int height = Screen::height();
  const float dpi = Screen::dpi();
  struct Case {
    float dpi;
    float px;
    float dp;
  };
  for (const Case& c : {Case{160, 100, 100}, Case{320, 100, 50}, Case{480, 90, 30}, Case{120, 30, 40}}) {
    SCOPED_TRACE(c.dpi);
    Screen::Set(width, height, c.dpi);
    EXPECT_FLOAT_EQ(ScreenUtility::PxToDP(c.px), c.dp);
    EXPECT_FLOAT_EQ(ScreenUtility::DPToPx(c.dp), c.px);
  }
  Screen::Set(width, height, dpi);
}

}  // namespace
}  // namespace game

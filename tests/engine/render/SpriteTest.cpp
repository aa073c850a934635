/*
 * Checks how a sprite turns a pixel rectangle, a pivot and a scale into world size, local bounds
 * and texture coordinates, and how an atlas looks sprites up by name. Several sprites may share
 * one texture: destroying a sprite leaves the texture alone, while destroying the texture ends the
 * sprites on it. No device is needed, as nothing is drawn.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"

namespace engine {
namespace {

TEST(Sprite, DefaultsCoverTheWholeTextureWithACentrePivot) {
  auto texture = Texture::Create(200, 100, {}, "doll");
  auto sprite = Sprite::Create(texture);
  EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(sprite->Pivot(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sprite->Name(), "doll");
  // Without a scale given, 100 pixels make one unit, so 200 x 100 becomes 2 x 1. The centre pivot
  // is the local origin, which puts the lower left corner at (-1, -0.5).
  EXPECT_EQ(sprite->WorldSize(), (Vec2{2.0f, 1.0f}));
  EXPECT_EQ(sprite->LocalBounds(), (Rect{-1.0f, -0.5f, 2.0f, 1.0f}));
  EXPECT_EQ(sprite->GetTexture(), texture);
}

TEST(Sprite, RectPivotAndPixelsPerUnitPlaceTheSprite) {
  auto texture = Texture::Create(256, 128);
  auto sprite = Sprite::Create(texture, {64, 32, 128, 64}, {0.0f, 1.0f}, 64.0f, "part");
  // At 64 pixels per unit, 128 x 64 is 2 x 1 units. The pivot (0, 1) is the top-left corner, so
  // the bounds hang below the origin, from y -1 to 0. The texture coordinates are fractions of the
  // whole texture: 64 / 256 and 32 / 128 are both 0.25.
  EXPECT_EQ(sprite->WorldSize(), (Vec2{2.0f, 1.0f}));
  EXPECT_EQ(sprite->LocalBounds(), (Rect{0.0f, -1.0f, 2.0f, 1.0f}));
  EXPECT_EQ(sprite->UvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
}

TEST(Sprite, RectIsClippedToTheTextureAndBadScaleFallsBack) {
  auto sprite = Sprite::Create(Texture::Create(100, 100), {50, 80, 100, 100}, {0.5f, 0.5f}, -3.0f);
  // The rectangle would reach 150 and 180 in a 100-pixel texture, so 50 columns and 20 rows are
  // left. The negative scale is replaced by 100.
  EXPECT_EQ(sprite->GetRect(), (Rect{50, 80, 50, 20}));
  EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
}

TEST(Sprite, ReadsAsDestroyedWhenItsTextureIs) {
  auto texture = Texture::Create(4, 4);
  auto sprite = Sprite::Create(texture);
  auto other = Sprite::Create(texture);
  EXPECT_FALSE(sprite->IsDestroyed());
  sprite->Destroy();
  EXPECT_TRUE(sprite->IsDestroyed());
  EXPECT_FALSE(other->IsDestroyed()) << "destroying a sprite leaves the shared texture";
  texture->Destroy();
  EXPECT_TRUE(other->IsDestroyed());
}

TEST(Sprite, NineSliceBorderIsOptional) {
  auto sprite = Sprite::Create(Texture::Create(30, 30));
  EXPECT_FALSE(sprite->HasBorder());
  sprite->SetBorder({10, 10, 10, 10});
  EXPECT_TRUE(sprite->HasBorder());
}

TEST(SpriteAtlas, KeepsOrderAndFindsByNameIgnoringCloneSuffix) {
  auto texture = Texture::Create(64, 64);
  SpriteAtlas atlas("nails");
  atlas.Add(Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 100, "nail_1(Clone)"));
  atlas.Add(Sprite::Create(texture, {32, 0, 32, 32}, {0.5f, 0.5f}, 100, "nail_2"));
  // A null sprite is dropped, so the count stays at two and lookups never meet it.
  atlas.Add(nullptr);
  ASSERT_EQ(atlas.Count(), 2u);
  EXPECT_EQ(atlas.GetSprites()[0]->Name(), "nail_1(Clone)");
  EXPECT_EQ(atlas.GetSprites()[1]->Name(), "nail_2");

  struct Case {
    const char* query;
    const char* found;
  };
  // The suffix is ignored on either side, with or without a space before it, while the stored name
  // keeps it. The rest has to match in full: "nail" finds nothing although two names begin with
  // it.
  for (const Case& c : {Case{"nail_1", "nail_1(Clone)"}, Case{"nail_1(Clone)", "nail_1(Clone)"},
                        Case{"nail_2 (Clone)", "nail_2"}, Case{"nail_2", "nail_2"}, Case{"nail_3", nullptr},
                        Case{"nail", nullptr}}) {
    auto sprite = atlas.GetSprite(c.query);
    if (c.found) {
      ASSERT_TRUE(sprite) << c.query;
      EXPECT_EQ(sprite->Name(), c.found) << c.query;
    } else {
      EXPECT_FALSE(sprite) << c.query;
    }
  }
  // Both sprites share one texture, which is listed once.
  EXPECT_EQ(atlas.Textures().size(), 1u);
}

}  // namespace
}  // namespace engine

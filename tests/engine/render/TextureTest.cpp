/*
 * Pins down the rules of a texture whose pixels live in CPU memory, without a render device.
 * Pixels are stored row by row from the bottom, and writes change them at once but leave the
 * version alone until an apply call announces them. A consumer keeps the version it last copied
 * and asks ChangedSince what to take again. Resizing, a filter change and destruction act on the
 * shared object itself, so other holders of the pointer see them.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"

namespace engine {
namespace {

TEST(Texture, CreateFillsEveryPixelAndClampsSize) {
  auto texture = Texture::Create(3, 2, {10, 20, 30, 40}, "fill");
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->Name(), "fill");
  for (Color32 c : texture->GetPixels32()) EXPECT_EQ(c, (Color32{10, 20, 30, 40}));

  // Create raises sizes below 1 to 1 on each axis, while Resize refuses such a size and returns
  // false.
  auto tiny = Texture::Create(0, -5);
  EXPECT_EQ(tiny->Width(), 1);
  EXPECT_EQ(tiny->Height(), 1);
}

TEST(Texture, RowZeroIsTheBottomRowInBlocksAndStorage) {
  auto texture = Texture::Create(2, 3);
  texture->SetPixel32(0, 0, {1, 0, 0, 255});  // bottom-left
  texture->SetPixel32(1, 2, {2, 0, 0, 255});  // top-right
  EXPECT_EQ(texture->Data()[0].r, 1);
  // The index is y * width + x, so (1, 2) in a texture 2 wide is 2 * 2 + 1 = 5, the last of six
  // pixels.
  EXPECT_EQ(texture->Data()[5].r, 2);

  texture->SetPixel32(0, 1, {3, 0, 0, 255});
  texture->SetPixel32(1, 1, {4, 0, 0, 255});
  const auto block = texture->GetPixels32(0, 1, 2, 2);  // middle row, then top row
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[0].r, 3);
  EXPECT_EQ(block[1].r, 4);
  // Blocks use the same order with their own width: texture pixel (1, 2) is (1, 1) inside the
  // block, so 1 * 2 + 1 = 3.
  EXPECT_EQ(block[3].r, 2);
}

TEST(Texture, OutOfRangeAccessIsClampedOrIgnored) {
  auto texture = Texture::Create(2, 2, {0, 0, 0, 0});
  texture->SetPixel32(1, 1, {9, 9, 9, 9});
  // Writes outside are dropped, not clamped. Clamping x = 2 to 1 and x = -1 to 0 would put 5s in
  // the bottom row, which the loop below would catch.
  texture->SetPixel32(2, 0, {5, 5, 5, 5});
  texture->SetPixel32(-1, 0, {5, 5, 5, 5});
  for (Color32 c : texture->GetPixels32(0, 0, 2, 1)) EXPECT_EQ(c, (Color32{0, 0, 0, 0}));
  EXPECT_EQ(texture->GetPixel32(7, 9), (Color32{9, 9, 9, 9}));  // clamps to the top-right corner
  // A block read is all or nothing: this one overhangs by a column and a row, so even its one
  // existing pixel is not returned.
  EXPECT_TRUE(texture->GetPixels32(1, 1, 2, 2).empty());
}

TEST(Texture, SetPixelsChecksBlockBoundsAndLength) {
  auto texture = Texture::Create(4, 4);
  const std::vector<Color32> two(2, Color32{7, 7, 7, 7});
  // The first call needs four colours and gets two. The second has the right count but ends at
  // column 3 + 2 = 5 of 4. The third ends exactly at the edge.
  EXPECT_FALSE(texture->SetPixels32(0, 0, 2, 2, two));
  EXPECT_FALSE(texture->SetPixels32(3, 3, 2, 1, two));
  EXPECT_TRUE(texture->SetPixels32(2, 3, 2, 1, two));
  EXPECT_EQ(texture->GetPixel32(3, 3), (Color32{7, 7, 7, 7}));
  EXPECT_EQ(texture->GetPixel32(1, 3), (Color32{0, 0, 0, 0}));

  std::vector<Color> all(16, Color{1, 0, 0, 1});
  EXPECT_TRUE(texture->SetPixels(all));
  // Float colours are stored as bytes, so 1.0 becomes 255 and reads back as 1.0.
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_NEAR(texture->GetPixel(0, 0).r, 1.0f, 1e-6f);
}

TEST(Texture, ApplyAndContentChangesBumpTheVersion) {
  auto texture = Texture::Create(2, 2);
  const uint64_t v0 = texture->Version();
  texture->SetPixel32(0, 0, {1, 1, 1, 1});
  EXPECT_EQ(texture->Version(), v0) << "pixel writes wait for Apply";
  texture->Apply();
  EXPECT_GT(texture->Version(), v0);
  const uint64_t v1 = texture->Version();
  // Resize raises the version without an Apply.
  EXPECT_TRUE(texture->Resize(3, 5));
  EXPECT_GT(texture->Version(), v1);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->GetPixels32().size(), 15u);
  EXPECT_FALSE(texture->Resize(0, 5));
  EXPECT_FALSE(texture->Resize(Texture::kMaxDimension + 1, 1));
}

TEST(Texture, ChangedSinceAnswersTheUnionOfTheBlocksOrAWholeChange) {
  using Block = Texture::Block;
  auto texture = Texture::Create(32, 16);
  const uint64_t v0 = texture->Version();
  // An empty block means nothing to copy, while nullopt means copy everything, so callers must
  // keep the two apart.
  EXPECT_EQ(texture->ChangedSince(v0), Block{}) << "nothing changed";
  texture->ApplyBlock({2, 3, 4, 5});
  const uint64_t v1 = texture->Version();
  EXPECT_GT(v1, v0);
  texture->ApplyBlock({28, 10, 10, 10});  // clipped to the texture
  // Clipping leaves 32 - 28 = 4 columns and 16 - 10 = 6 rows.
  EXPECT_EQ(texture->ChangedSince(v1), (Block{28, 10, 4, 6}));
  // The union is one bounding rectangle, x from 2 to 32 and y from 3 to 16, so it also covers
  // pixels that neither block touched.
  EXPECT_EQ(texture->ChangedSince(v0), (Block{2, 3, 30, 13}));
  texture->ApplyBlock({-5, -5, 2, 2});  // wholly outside: a change of nothing
  EXPECT_EQ(texture->ChangedSince(v0), (Block{2, 3, 30, 13}));

  // A whole change between makes every earlier copy take everything; later blocks count again.
  texture->Apply();
  EXPECT_EQ(texture->ChangedSince(v1), std::nullopt);
  const uint64_t v2 = texture->Version();
  texture->ApplyBlock({0, 0, 1, 1});
  EXPECT_EQ(texture->ChangedSince(v2), (Block{0, 0, 1, 1}));
  // The unary plus turns both lambdas into plain function pointers, giving the list one element
  // type. The resize to 8 wide also sets the range for the i % 8 below.
  for (auto whole :
       {+[](Texture& t) { t.SetFilter(FilterMode::Point); }, +[](Texture& t) { t.Resize(8, 8); }}) {
    const uint64_t before = texture->Version();
    whole(*texture);
    EXPECT_EQ(texture->ChangedSince(before), std::nullopt);
  }

  // Only the last few blocks are remembered: a copy older than them takes everything.
  const uint64_t v3 = texture->Version();
  for (int i = 0; i < 12; ++i) texture->ApplyBlock({i % 8, 0, 1, 1});
  EXPECT_EQ(texture->ChangedSince(v3), std::nullopt);
  // The last two blocks come from i = 10 and 11, so they sit at x = 2 and 3. Subtracting 2 relies
  // on each ApplyBlock raising the version by one.
  EXPECT_EQ(texture->ChangedSince(texture->Version() - 2), (Block{2, 0, 2, 1}));
}

TEST(Texture, DestroyIsSeenByEveryHolder) {
  auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
  std::shared_ptr<Texture> other = texture;
  texture->Destroy();
  EXPECT_TRUE(other->IsDestroyed());
  EXPECT_EQ(other->Width(), 0);
  EXPECT_TRUE(other->GetPixels32().empty());
  // Reads normally clamp to the nearest pixel, but with a size of zero there is none, so a zero
  // colour comes back.
  EXPECT_EQ(other->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
  EXPECT_TRUE(other->EncodeToPNG().empty());
  other->SetPixel32(0, 0, {1, 1, 1, 1});  // harmless
  texture->Destroy();                     // twice is fine
}

TEST(Texture, CopyIsIndependent) {
  auto texture = Texture::Create(2, 2, {1, 2, 3, 4}, "orig");
  texture->SetFilter(FilterMode::Point);
  auto copy = texture->Copy();
  EXPECT_NE(copy->Id(), texture->Id());
  EXPECT_EQ(copy->Name(), "orig");
  EXPECT_EQ(copy->Filter(), FilterMode::Point);
  copy->SetPixel32(0, 0, {9, 9, 9, 9});
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine

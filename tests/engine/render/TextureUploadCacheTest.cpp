/*
 * Checks when a device makes, reuses, refreshes and frees its own copies of textures. The tests
 * draw a texture over the whole headless target and read back the result, so a stale copy shows up
 * as a wrong colour. UploadCount tells how many uploads have happened, and Count how many copies
 * are held now. The second fixture runs the same block updates through both headless drawing
 * modes, where only the changed region may be taken again.
 */
#include "engine/render/TextureUploadCache.h"

#include <gtest/gtest.h>

#include "PixelAsserts.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

class TextureUploadCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's own drawing, as on a window: the headless device's loops draw from CPU snapshots and upload
    // nothing.
    device = RenderDevice::CreateHeadless(16, 16, HeadlessDrawing::Sdl);
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the device without a null check.
    ASSERT_TRUE(device);
  }
  // Clearing first keeps an earlier frame's colour from passing for this one if the quad is not
  // drawn.
  Color32 DrawAndSample(Texture& texture) {
    device->Clear(Color::Black());
    device->DrawQuad(Quad::Rectangle({0, 0, 16, 16}, &texture));
    return AtTarget(*device->ReadPixels(), 8, 8);
  }
  std::unique_ptr<RenderDevice> device;
};

TEST_F(TextureUploadCacheTest, UploadsOnFirstDrawAndAgainOnlyAfterApply) {
  auto texture = Texture::Create(2, 2, {255, 0, 0, 255});
  EXPECT_EQ(device->Uploads().UploadCount(), 0u);
  EXPECT_EQ(DrawAndSample(*texture), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(DrawAndSample(*texture), (Color32{255, 0, 0, 255}));
  // The second draw finds the version unchanged and reuses the copy.
  EXPECT_EQ(device->Uploads().UploadCount(), 1u);

  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, {0, 0, 255, 255});
  }
  EXPECT_EQ(DrawAndSample(*texture), (Color32{255, 0, 0, 255})) << "pixel writes show after Apply";
  texture->Apply();
  EXPECT_EQ(DrawAndSample(*texture), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(device->Uploads().UploadCount(), 2u);

  // Resize raises the version itself, so no Apply is needed. The pixels written after it are
  // included because the upload waits for the draw.
  ASSERT_TRUE(texture->Resize(4, 1));
  for (int x = 0; x < 4; ++x) texture->SetPixel32(x, 0, {0, 255, 0, 255});
  EXPECT_EQ(DrawAndSample(*texture), (Color32{0, 255, 0, 255})) << "a new size makes a new copy";
  // The copy of the new size replaces the old one instead of being kept beside it.
  EXPECT_EQ(device->Uploads().Count(), 1u);
}

TEST_F(TextureUploadCacheTest, CopyIsFreedWhenTheTextureIsDestroyedOrDies) {
  auto destroyed = Texture::Create(2, 2, {255, 0, 0, 255});
  auto dying = Texture::Create(2, 2, {0, 255, 0, 255});
  auto kept = Texture::Create(2, 2, {0, 0, 255, 255});
  DrawAndSample(*destroyed);
  DrawAndSample(*dying);
  DrawAndSample(*kept);
  EXPECT_EQ(device->Uploads().Count(), 3u);
  destroyed->Destroy();
  // Destroy frees the copy at once, without another draw and although the pointer is still held
  // here.
  EXPECT_EQ(device->Uploads().Count(), 2u);
  dying.reset();
  EXPECT_EQ(device->Uploads().Count(), 1u);
  EXPECT_EQ(DrawAndSample(*kept), (Color32{0, 0, 255, 255}));
  // Asking for a destroyed texture gives null and must not leave a new entry behind, which the
  // count below confirms.
  EXPECT_EQ(device->Uploads().Get(*destroyed), nullptr);
  EXPECT_EQ(device->Uploads().Count(), 1u);
}

TEST_F(TextureUploadCacheTest, OneTextureCanBeCachedByTwoDevices) {
  auto other = RenderDevice::CreateHeadless(8, 8, HeadlessDrawing::Sdl);
  ASSERT_TRUE(other);
  auto texture = Texture::Create(2, 2, {255, 0, 0, 255});
  DrawAndSample(*texture);
  other->DrawQuad(Quad::Rectangle({0, 0, 8, 8}, texture.get()));
  EXPECT_EQ(AtTarget(*other->ReadPixels(), 4, 4), (Color32{255, 0, 0, 255}));
  // The second device goes before the texture, so the texture's end must no longer reach that
  // device's cache yet still be reported to the first.
  other.reset();
  texture.reset();
  EXPECT_EQ(device->Uploads().Count(), 0u);
}

// A block change reaches the screen by itself, on the window's path (SDL textures) and on the headless
// device's own (snapshots): a pixel changed outside the declared block without an Apply stays off screen,
// which shows that only the block went up.
class BlockUploadTest : public ::testing::TestWithParam<HeadlessDrawing> {
 protected:
  void SetUp() override {
    device = RenderDevice::CreateHeadless(16, 16, GetParam());
    ASSERT_TRUE(device);
    // Point filtering on a 16 by 16 target shows each texel as one unmixed pixel. It is set before
    // the first draw because a filter change counts as a whole change.
    texture->SetFilter(FilterMode::Point);
  }
  std::shared_ptr<Texture> Draw() {
    device->Clear(Color::Black());
    device->DrawQuad(Quad::Rectangle({0, 0, 16, 16}, texture.get()));
    return device->ReadPixels();
  }
  // The texture's pixel (x, y), counted from its bottom row, as drawn.
  static Color32 Shown(const Texture& screen, int x, int y) { return AtTarget(screen, x, 15 - y); }
  std::unique_ptr<RenderDevice> device;
  std::shared_ptr<Texture> texture = Texture::Create(16, 16, {255, 0, 0, 255});
};

TEST_P(BlockUploadTest, OnlyTheChangedBlocksAreTakenAgain) {
  // The first draw makes the complete copy. Without it the next draw would take the whole texture
  // and the green pixel would show.
  Draw();
  const Color32 blue{0, 0, 255, 255}, green{0, 255, 0, 255}, red{255, 0, 0, 255};
  for (int y = 2; y < 5; ++y) {
    for (int x = 10; x < 14; ++x) texture->SetPixel32(x, y, blue);
  }
  texture->SetPixel32(0, 15, green);  // changed, but outside every block declared below
  texture->ApplyBlock({10, 2, 4, 3});
  texture->SetPixel32(1, 12, blue);
  // Both blocks are pending at one draw. Their union is {1, 2, 13, 11}, and (0, 15) lies outside
  // that too, so the test holds whether the blocks go up singly or as one rectangle.
  texture->ApplyBlock({1, 12, 1, 1});
  auto screen = Draw();
  EXPECT_EQ(Shown(*screen, 10, 2), blue);
  EXPECT_EQ(Shown(*screen, 13, 4), blue);
  EXPECT_EQ(Shown(*screen, 1, 12), blue);
  // These two pixels lie just past the block's right edge (10 + 4) and top edge (2 + 3), so a
  // region one too large or misplaced has a neighbour to be checked against.
  EXPECT_EQ(Shown(*screen, 14, 4), red);
  EXPECT_EQ(Shown(*screen, 10, 5), red);
  EXPECT_EQ(Shown(*screen, 0, 15), red) << "a pixel outside the blocks is not sent";
  texture->Apply();
  EXPECT_EQ(Shown(*Draw(), 0, 15), green) << "a whole Apply sends everything";
}

TEST_P(BlockUploadTest, ABlockMadeSeeThroughIsBlendedOverWhatIsBelow) {
  // This draw sees a fully opaque texture, so anything remembered from it about skipping blending
  // must not outlast the block change.
  Draw();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel32(x, y, {0, 0, 0, 0});
  }
  texture->ApplyBlock({0, 0, 4, 4});
  // A green backdrop tells blending apart from a plain copy, which would leave the zero pixels
  // black.
  device->Clear(Color{0, 1, 0, 1});
  device->DrawQuad(Quad::Rectangle({0, 0, 16, 16}, texture.get()));
  auto screen = device->ReadPixels();
  EXPECT_EQ(Shown(*screen, 1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Shown(*screen, 8, 8), (Color32{255, 0, 0, 255}));
}

// The name generator labels the runs Sdl and Own instead of by index.
INSTANTIATE_TEST_SUITE_P(Paths, BlockUploadTest,
                         ::testing::Values(HeadlessDrawing::Sdl, HeadlessDrawing::Own),
                         [](const auto& p) { return p.param == HeadlessDrawing::Sdl ? "Sdl" : "Own"; });

}  // namespace
}  // namespace engine

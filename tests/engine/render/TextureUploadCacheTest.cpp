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
    ASSERT_TRUE(device);
  }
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
  EXPECT_EQ(device->Uploads().UploadCount(), 1u);

  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) texture->SetPixel32(x, y, {0, 0, 255, 255});
  }
  EXPECT_EQ(DrawAndSample(*texture), (Color32{255, 0, 0, 255})) << "pixel writes show after Apply";
  texture->Apply();
  EXPECT_EQ(DrawAndSample(*texture), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(device->Uploads().UploadCount(), 2u);

  ASSERT_TRUE(texture->Resize(4, 1));
  for (int x = 0; x < 4; ++x) texture->SetPixel32(x, 0, {0, 255, 0, 255});
  EXPECT_EQ(DrawAndSample(*texture), (Color32{0, 255, 0, 255})) << "a new size makes a new copy";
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
  EXPECT_EQ(device->Uploads().Count(), 2u);
  dying.reset();
  EXPECT_EQ(device->Uploads().Count(), 1u);
  EXPECT_EQ(DrawAndSample(*kept), (Color32{0, 0, 255, 255}));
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
  other.reset();
  texture.reset();
  EXPECT_EQ(device->Uploads().Count(), 0u);
}

}  // namespace
}  // namespace engine

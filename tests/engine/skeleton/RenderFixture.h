#pragma once
// A headless 100 x 100 picture seeing world x and y in [-0.5, 0.5] (one world unit is 100 pixels, so one
// skeleton unit at the default scale is one pixel), and a two-colour atlas: "red" and "blue" are the two
// halves of one texture (so the uv rect matters), "white" is a texture of its own.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/CameraMath.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/engine/render/PixelAsserts.h"

namespace engine::test {

inline std::shared_ptr<SpriteAtlas> MakeColourAtlas() {
  auto pair = Texture::Create(32, 16, {255, 0, 0, 255});
  for (int y = 0; y < 16; ++y) {
    for (int x = 16; x < 32; ++x) pair->SetPixel32(x, y, {0, 0, 255, 255});
  }
  auto atlas = std::make_shared<SpriteAtlas>("colours");
  atlas->Add(Sprite::Create(pair, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, "red"));
  atlas->Add(Sprite::Create(pair, {16, 0, 16, 16}, {0.5f, 0.5f}, 100, "blue"));
  atlas->Add(Sprite::Create(Texture::Create(4, 4, {255, 255, 255, 255}), {}, {0.5f, 0.5f}, 100, "white"));
  return atlas;
}

class Picture {
 public:
  Picture() : device_(RenderDevice::CreateHeadless(100, 100)) {
    camera_.orthographicSize = 0.5f;
    camera_.pixelWidth = 100;
    camera_.pixelHeight = 100;
  }
  /// Draws the list on black and reads the picture back.
  std::shared_ptr<Texture> Draw(DrawList& list) {
    device_->Clear(Color::Black());
    list.Draw(*device_, camera_);
    return device_->ReadPixels();
  }
  const CameraMath& Camera() const { return camera_; }
  bool Ok() const { return device_ != nullptr; }

 private:
  std::unique_ptr<RenderDevice> device_;
  CameraMath camera_;
};

inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};
inline constexpr Color32 kBlack{0, 0, 0, 255};

}  // namespace engine::test

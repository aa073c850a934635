#pragma once
// An off-screen picture a device can draw into (SDL_TEXTUREACCESS_TARGET with alpha). Made by
// RenderDevice::CreateRenderTarget; safe to destroy before or after the device that made it.

#include <memory>

#include "engine/render/SdlHandles.h"

namespace engine {

/// The device's renderer as seen by objects that may outlive it; the device clears it on destruction.
struct RendererLink {
  SDL_Renderer* renderer = nullptr;
};

class RenderTarget {
 public:
  RenderTarget(std::weak_ptr<RendererLink> link, SdlTexturePtr texture, int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The SDL texture; null once the device that made it is gone.
  SDL_Texture* Native() const;

 private:
  std::weak_ptr<RendererLink> link_;
  SdlTexturePtr texture_;
  int width_;
  int height_;
};

}  // namespace engine

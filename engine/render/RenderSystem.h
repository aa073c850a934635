#pragma once
// Draws a frame: every enabled camera, by depth, clears (if it clears) and draws the renderers whose
// bounds meet its view; after each camera its own passes run (the UI canvases rendered by that camera),
// and after all cameras the overlay passes (screen-space canvases, the developer overlay).

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;

class RenderSystem {
 public:
  using CameraPass = std::function<void(RenderDevice&, Camera&)>;
  using OverlayPass = std::function<void(RenderDevice&)>;

  RenderSystem(Scene& scene, RenderDevice& device) : scene_(scene), device_(device) {}

  /// Draws every camera and the overlays into the device's current target (the screen).
  void RenderFrame();
  /// Renders one camera alone into a new off-screen picture of this size, with a transparent
  /// background where nothing is drawn, and reads it back.
  std::shared_ptr<Texture> RenderCameraToTexture(Camera& camera, int width, int height);

  int AddCameraPass(CameraPass pass);
  int AddOverlayPass(OverlayPass pass);
  void RemovePass(int id);

  /// Colour the screen is cleared to before the first camera.
  Color screenClearColor = Color::Black();
  /// Quads drawn in the last frame (for tests and the developer overlay).
  size_t lastFrameQuadCount() const { return lastQuads_; }

  RenderDevice& device() const { return device_; }

 private:
  void DrawCamera(Camera& camera, bool transparentClear);

  struct Pass {
    int id;
    CameraPass camera;
    OverlayPass overlay;
  };
  Scene& scene_;
  RenderDevice& device_;
  DrawList list_;
  std::vector<Pass> passes_;
  int nextId_ = 1;
  size_t lastQuads_ = 0;
};

}  // namespace engine

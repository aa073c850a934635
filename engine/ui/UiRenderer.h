#pragma once
// Draws the scene's canvases. Overlay canvases are drawn after every camera (an overlay pass of the
// render system); camera canvases right after their camera, and only while it draws. Before a canvas is
// drawn it is placed for the target's size and its layouts are rebuilt. Graphics draw in hierarchy
// order within sorting groups (canvas layer and order, nested canvases that override sorting), each
// clipped by the masks above it and faded by the canvas groups above it.

#include <vector>

#include "engine/render/TextRasterizer.h"
#include "engine/ui/CanvasWalk.h"

namespace engine {

class Camera;
class RenderDevice;
class RenderSystem;
class Scene;

class UiRenderer {
 public:
  /// Draws nothing by itself: call DrawOverlays / DrawCameraCanvases.
  explicit UiRenderer(Scene& scene) : scene_(scene) {}
  /// Registers its passes with `renderSystem` (removed again on destruction; it must outlive this).
  UiRenderer(Scene& scene, RenderSystem& renderSystem);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the overlay canvases into the device's current target.
  void DrawOverlays(RenderDevice& device);
  /// Draws the camera canvases of `camera` (called after the camera's own drawing).
  void DrawCameraCanvases(RenderDevice& device, Camera& camera);
  /// Places every root canvas for a screen of this size and rebuilds its layouts (what drawing does
  /// first; pointer handling before the first frame needs it too).
  void UpdateCanvases(int screenWidth, int screenHeight);

  TextRasterizer& textRasterizer() { return text_; }
  /// Quads the UI drew in the last frame (camera canvases and overlays, counted at the overlay pass).
  size_t lastQuadCount() const { return lastQuads_; }

 private:
  void DrawCanvases(RenderDevice& device, const std::vector<Canvas*>& canvases, int targetWidth, int targetHeight);

  Scene& scene_;
  RenderSystem* renderSystem_ = nullptr;
  std::vector<int> passIds_;
  TextRasterizer text_{256};
  std::vector<UiElement> elements_;
  size_t quads_ = 0;
  size_t lastQuads_ = 0;
};

}  // namespace engine

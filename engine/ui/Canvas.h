#pragma once
// The root of a piece of UI. A root canvas is placed over the screen (overlay), in front of a camera
// (camera mode, drawn when that camera draws), or left where it is in the world. Its rectangle has the
// screen's size divided by the scale factor (set by a CanvasScaler), so content laid out for the design
// resolution fills any screen. Canvases below a root belong to it unless they override the sorting.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"

namespace engine {

class Scene;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// How a root canvas's world space lands on the screen and on the render target.
struct CanvasProjection {
  /// Overlay canvases are laid out in screen pixels: world x and y are screen x and y.
  bool overlay = true;
  CameraMath camera;
  /// Height of the target drawn into, for the flip to top-left target pixels.
  float targetHeight = 1920;

  /// Screen pixels, origin bottom-left.
  Vec2 ToScreen(Vec3 world) const { return overlay ? world.xy() : camera.WorldToScreenPoint(world).xy(); }
  /// Target pixels, origin top-left.
  Vec2 ToTarget(Vec3 world) const {
    const Vec2 s = ToScreen(world);
    return {s.x, targetHeight - s.y};
  }
  /// The world point under a screen point, on the plane z = planeZ.
  Vec3 ToWorld(Vec2 screen, float planeZ) const;
};

class Canvas final : public ComponentT<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  /// Leaves the list of canvases even when freed without being disabled first.
  ~Canvas() override { OnDisable(); }

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera that draws a camera-mode canvas (and converts pointers for world canvases). A camera
  /// canvas without one is drawn as an overlay.
  Ref<Camera> worldCamera;
  /// Distance in front of the camera of a camera-mode canvas, in world units.
  float planeDistance = 100.0f;
  int sortingLayer = 0;
  /// Higher draws on top (and wins raycasts) among canvases drawn the same way.
  int sortingOrder = 0;
  /// A nested canvas with this set sorts by its own sortingOrder instead of its root's.
  bool overrideSorting = false;

  bool isRootCanvas() const;
  /// The outermost enabled canvas above (or this one).
  Canvas& rootCanvas();
  const Canvas& rootCanvas() const;
  /// The order this canvas's content sorts by: its own for roots and overriding canvases, else its parent's.
  int renderOrder() const;
  int renderLayer() const;
  /// Canvas units to screen pixels (root canvases; set by CanvasScaler).
  float scaleFactor() const;
  void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1.0f; }
  /// The effective drawing mode of this canvas's root (a camera canvas without camera acts as overlay).
  RenderMode effectiveRenderMode() const;
  /// The camera events are converted through (null for overlay canvases).
  Camera* eventCamera() const;

  /// Places a root canvas for a screen (or target) of this many pixels; a camera canvas is placed for
  /// its camera's pixel size instead. Does nothing for nested or world canvases.
  void PlaceOnScreen(int screenWidth, int screenHeight);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  /// The root's projection for drawing into a target `targetHeight` pixels high.
  CanvasProjection Projection(float targetHeight) const;
  /// The root's projection for converting pointer positions (screen pixels).
  CanvasProjection ScreenProjection() const { return Projection(static_cast<float>(screenHeight_)); }

  /// Enabled root canvases of a scene, by sorting layer and order (ties in enable order).
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
  /// Re-places every root canvas for its last screen size and rebuilds the layouts under it.
  static void ForceUpdateCanvases(const Scene& scene);

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Canvas* ParentCanvas() const;

  float scaleFactor_ = 1.0f;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
};

}  // namespace engine

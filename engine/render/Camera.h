#pragma once
// An orthographic camera on a scene object: it looks along +z from its object's position. Each game
// screen has one; a screen switch turns them on and off. Cameras draw in order of depth.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/CameraMath.h"

namespace engine {

class RenderTarget;
class Scene;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera final : public ComponentT<Camera>, public IEventCamera {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  /// Half the visible height in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::Black();
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Higher depth draws later (on top) and wins raycasts.
  float depth = 0.0f;

  /// Size of the picture it renders into (the screen, or an off-screen target while one is set).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  float aspect() const { return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / pixelHeight_ : 1.0f; }
  void SetPixelSize(int width, int height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }

  /// The camera as plain numbers for this frame.
  CameraMath Math() const;
  Vec3 WorldToScreenPoint(Vec3 world) const { return Math().WorldToScreenPoint(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return Math().ScreenToWorldPoint(screen); }

  // IEventCamera
  Vec3 ScreenToWorldPoint(Vec2 screenPoint) const override { return Math().ScreenPointToRayOrigin(screenPoint); }
  bool isEventCameraActive() const override { return isActiveAndEnabled(); }
  float eventCameraDepth() const override { return depth; }

  /// The enabled cameras of a scene, by depth (ties in enable order).
  static std::vector<Camera*> AllCameras(const Scene& scene);
  /// The first camera tagged main, else the first enabled one.
  static Camera* main(const Scene& scene);
  bool isMain = false;

  void Reflect(FieldVisitor& v) override {
    v.Field("orthographicSize", orthographicSize);
    v.Field("backgroundColor", backgroundColor);
    v.Enum("clearFlags", clearFlags);
    v.Field("depth", depth);
    v.Field("isMain", isMain);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int pixelWidth_ = 1080;
  int pixelHeight_ = 1920;
};

}  // namespace engine

#pragma once
// An orthographic camera as plain numbers. World space is y up. "Screen" points are pixels with the origin
// at the bottom-left and y up, as the game code expects; "target" pixels are what the renderer draws in,
// origin top-left and y down. The flip between them happens here and nowhere else.

#include "engine/core/Math.h"

namespace engine {

struct CameraMath {
  /// Half the visible height, in world units.
  float orthographicSize = 5.0f;
  /// The camera looks along +z from here; only x and y move the picture.
  Vec3 position{0, 0, -10};
  /// Size of the picture the camera renders into.
  int pixelWidth = 1080;
  int pixelHeight = 1920;
  Color clearColor = Color::Black();
  /// Distance of the near plane; rays through screen points start there.
  float nearClipPlane = 0.3f;

  float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }
  /// Screen pixels per world unit.
  float PixelsPerUnit() const;
  /// The world rectangle the camera sees.
  Rect ViewRect() const;

  /// Screen pixels (bottom-left origin); z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The inverse; the result's z is the camera's z plus `screen.z`.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// Where a ray through this screen point starts (on the near plane).
  Vec3 ScreenPointToRayOrigin(Vec2 screen) const;
  /// Render-target pixels (top-left origin) of a world point: what the renderer draws at.
  Vec2 WorldToTargetPixel(Vec3 world) const;
  /// A screen point (bottom-left origin) in target pixels (top-left origin), and back.
  Vec2 ScreenToTargetPixel(Vec2 screen) const { return {screen.x, static_cast<float>(pixelHeight) - screen.y}; }
  Vec2 TargetPixelToScreen(Vec2 target) const { return {target.x, static_cast<float>(pixelHeight) - target.y}; }
};

}  // namespace engine

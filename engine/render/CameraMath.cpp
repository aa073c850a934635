/*
 * Converts between world units and screen pixels with one scale for both axes, the camera's
 * position landing at the picture's centre.
 */
#include "engine/render/CameraMath.h"

namespace engine {

float CameraMath::PixelsPerUnit() const {
  // A height of 1920 with size 5 shows 10 units, giving 192 pixels per unit; a size of zero or
  // less falls back to 1.
  return orthographicSize > 0 ? static_cast<float>(pixelHeight) / (2.0f * orthographicSize) : 1.0f;
}

Rect CameraMath::ViewRect() const {
  const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
  return {position.x - halfW, position.y - halfH, 2 * halfW, 2 * halfH};
}

Vec3 CameraMath::WorldToScreenPoint(Vec3 world) const {
  const float ppu = PixelsPerUnit();
  return {(world.x - position.x) * ppu + pixelWidth * 0.5f, (world.y - position.y) * ppu + pixelHeight * 0.5f,
          world.z - position.z};
}

Vec3 CameraMath::ScreenToWorldPoint(Vec3 screen) const {
  const float ppu = PixelsPerUnit();
  // Undoes WorldToScreenPoint: screen z is the distance from the camera along z.
  return {(screen.x - pixelWidth * 0.5f) / ppu + position.x, (screen.y - pixelHeight * 0.5f) / ppu + position.y,
          position.z + screen.z};
}

Vec3 CameraMath::ScreenPointToRayOrigin(Vec2 screen) const {
  return ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
}

Vec2 CameraMath::WorldToTargetPixel(Vec3 world) const {
  const Vec3 screen = WorldToScreenPoint(world);
  return ScreenToTargetPixel({screen.x, screen.y});
}

}  // namespace engine

/*
 * Maps points between the screen and a rectangle by finding the canvas above it, then going
 * through that canvas's projection and the rectangle's transform. The containment test builds on
 * the conversion, so a rectangle without an active canvas contains no point.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
const Canvas* CanvasOf(const RectTransform& rect) {
  for (const Transform* t = &rect.transform(); t != nullptr; t = t->parent()) {
    // A disabled canvas is passed over, and the search goes on to one further up.
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2& localPoint) {
  const Canvas* canvas = CanvasOf(rect);
  if (canvas == nullptr) return false;
  const Vec3 world = canvas->ScreenProjection().ToWorld(screenPoint, rect.transform().position().z);
  const Vec3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const RectTransform& rect, Vec3 world) {
  const Canvas* canvas = CanvasOf(rect);
  // With no canvas, the world x and y come back unchanged.
  return canvas ? canvas->ScreenProjection().ToScreen(world) : world.xy();
}

}  // namespace engine

/*
 * Keeps a list of the enabled canvases, finds the root above a canvas, and fits root canvases to a
 * screen or camera. Placement first lets a CanvasScaler set the scale factor, then writes the
 * rectangle, scale and position from it. Nested canvases take mode, camera and scale from the
 * root. Parents are searched afresh on each call, so enabling or reparenting a canvas needs no
 * cache update.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Kept in enable order, which decides ties when RootCanvases sorts.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

Vec3 CanvasProjection::ToWorld(Vec2 screen, float planeZ) const {
  if (overlay) return {screen.x, screen.y, planeZ};
  Vec3 w = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
  // The depth the camera returns is dropped; x and y are kept and the point is put on the
  // requested plane.
  w.z = planeZ;
  return w;
}

void Canvas::OnEnable() { Registry().push_back(this); }

void Canvas::OnDisable() {
  auto& r = Registry();
  // Erases nothing when the canvas is not listed, so the destructor can call this again after a
  // normal disable.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const Canvas* Canvas::ParentCanvas() const {
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    // A disabled canvas is passed over and the search goes on above it, so a canvas whose
    // ancestors are all disabled counts as a root.
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->rootCanvas()); }

const Canvas& Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (const Canvas* p = c->ParentCanvas()) c = p;
  return *c;
}

// Climbs until a canvas overrides the sorting or has no parent canvas, so a nested override also
// covers the canvases below it.
int Canvas::renderOrder() const {
  if (overrideSorting) return sortingOrder;
  const Canvas* parent = ParentCanvas();
  return parent ? parent->renderOrder() : sortingOrder;
}

int Canvas::renderLayer() const {
  if (overrideSorting) return sortingLayer;
  const Canvas* parent = ParentCanvas();
  return parent ? parent->renderLayer() : sortingLayer;
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  return root.scaleFactor_;
}

RenderMode Canvas::effectiveRenderMode() const {
  const Canvas& root = rootCanvas();
  if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera) return RenderMode::ScreenSpaceOverlay;
  return root.renderMode;
}

Camera* Canvas::eventCamera() const {
  const Canvas& root = rootCanvas();
  if (effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root.worldCamera) return root.worldCamera.Get();
  // Reached only in world space: camera mode without a worldCamera has already been treated as
  // overlay above.
  return Camera::main(gameObject().scene());
}

void Canvas::PlaceOnScreen(int screenWidth, int screenHeight) {
  if (!isRootCanvas()) return;
  // Stored before the world-space exit, so ScreenProjection has the current height for world
  // canvases too. The minimum of 1 keeps the sizes positive.
  screenWidth_ = std::max(screenWidth, 1);
  screenHeight_ = std::max(screenHeight, 1);
  // The scaler must run before the scale factor is read below, or the canvas would be sized with
  // the previous one.
  if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    scaler->Apply(*this, screenWidth_, screenHeight_);
  }
  const RenderMode mode = effectiveRenderMode();
  if (mode == RenderMode::WorldSpace) return;
  RectTransform& rt = gameObject().GetOrAddComponent<RectTransform>();
  float pixelsW = static_cast<float>(screenWidth_);
  float pixelsH = static_cast<float>(screenHeight_);
  Vec3 centre{pixelsW * 0.5f, pixelsH * 0.5f, 0};
  float unitsPerPixel = 1.0f;
  if (mode == RenderMode::ScreenSpaceCamera) {
    // Not null here, because effectiveRenderMode reports overlay for a root without a camera.
    const Camera& cam = *worldCamera;
    pixelsW = static_cast<float>(cam.pixelWidth());
    pixelsH = static_cast<float>(cam.pixelHeight());
    // orthographicSize is half the view height in world units: a size of 5 over 1000 pixels gives
    // 0.01 units per pixel.
    unitsPerPixel = 2.0f * cam.orthographicSize / std::max(pixelsH, 1.0f);
    const Vec3 camPos = cam.transform().position();
    centre = {camPos.x, camPos.y, camPos.z + planeDistance};
  }
  const float s = scaleFactor_;
  // Only what changed is written: every write re-places the whole tree below.
  if (rt.anchorMin() != Vec2{0, 0} || rt.anchorMax() != Vec2{0, 0}) rt.SetAnchors({0, 0}, {0, 0});
  if (rt.pivot() != Vec2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  const Vec3 scale{s * unitsPerPixel, s * unitsPerPixel, s * unitsPerPixel};
  if (transform().rawLocalEulerAngles() != Vec3{}) transform().SetLocalEulerAngles({0, 0, 0});
  if (transform().localScale() != scale) transform().SetLocalScale(scale);
  if (transform().position() != centre) transform().SetPosition(centre);
  // Dividing by the factor cancels the scale set above, so the canvas covers the full pixel area:
  // 2160 pixels at factor 2 give 1080 canvas units. SetScaleFactor keeps the divisor above zero.
  const Vec2 size{pixelsW / s, pixelsH / s};
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
}

CanvasProjection Canvas::Projection(float targetHeight) const {
  CanvasProjection p;
  p.targetHeight = targetHeight;
  if (const Camera* cam = eventCamera()) {
    p.overlay = false;
    p.camera = cam->Math();
    // A camera's own pixel height replaces the argument, so the vertical flip in ToTarget matches
    // that camera's image.
    p.targetHeight = static_cast<float>(p.camera.pixelHeight);
  }
  return p;
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry()) {
    if (&c->gameObject().scene() == &scene && c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void Canvas::ForceUpdateCanvases(const Scene& scene) {
  for (Canvas* c : RootCanvases(scene)) {
    c->PlaceOnScreen(c->screenWidth_, c->screenHeight_);
    // Layout runs after placement because it depends on the root's new size. World canvases keep
    // their place but are still rebuilt.
    if (auto* rt = c->gameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }
}

void Canvas::Reflect(FieldVisitor& v) {
  v.Enum("renderMode", renderMode);
  v.Reference("worldCamera", worldCamera);
  v.Field("planeDistance", planeDistance);
  v.Field("sortingLayer", sortingLayer);
  v.Field("sortingOrder", sortingOrder);
  v.Field("overrideSorting", overrideSorting);
}

}  // namespace engine

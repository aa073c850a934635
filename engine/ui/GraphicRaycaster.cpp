/*
 * Answers which graphics of a canvas lie under a screen point. OnEnable puts the raycaster in a
 * list shared by all scenes and registers it with the current event system, if there is one;
 * OnDisable undoes both. Raycast walks the canvas tree and appends a result for each graphic that
 * passes its tests, without sorting; RaycastAll gathers the results of one scene's enabled
 * raycasters and sorts them.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/RaycastOrder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<GraphicRaycaster*>& Registry() {
  static std::vector<GraphicRaycaster*> raycasters;
  return raycasters;
}

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

/// Inside or on the edge of a convex quad, whichever way round its corners run.
bool InsideQuad(const Vec2 (&q)[4], Vec2 p) {
  // A point inside lies on the same side of all four edges. A point on an edge gives 0 there,
  // which counts as neither sign, so the outline itself is included.
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const float c = Cross(q[i], q[(i + 1) % 4], p);
    anyPositive = anyPositive || c > 0;
    anyNegative = anyNegative || c < 0;
  }
  return !(anyPositive && anyNegative);
}
}  // namespace

void GraphicRaycaster::OnEnable() {
  Registry().push_back(this);
  if (EventSystem* events = EventSystem::Current()) {
    events->RegisterRaycaster(*this);
    eventSystem_ = events;
    // Kept so that OnDisable can tell whether the event system still exists before using the raw
    // pointer.
    eventSystemLife_ = events->LifetimeToken();
  }
}

// Runs again from the destructor, so a second call must do no harm: the erase then finds nothing
// and the event system pointer is already null.
void GraphicRaycaster::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  if (eventSystem_ != nullptr && !eventSystemLife_.expired()) eventSystem_->UnregisterRaycaster(*this);
  eventSystem_ = nullptr;
  eventSystemLife_.reset();
}

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

int GraphicRaycaster::sortOrderPriority() const {
  const Canvas* c = canvas();
  if (c != nullptr && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return kUiPriority + 1;
  return kUiPriority;
}

int GraphicRaycaster::renderOrderPriority() const {
  const Canvas* c = canvas();
  if (c == nullptr) return 0;
  // The cast drops the fraction, so cameras at depths 1.2 and 1.7 rank equal here.
  if (const Camera* cam = c->eventCamera()) return static_cast<int>(cam->depth);
  return INT_MAX;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  const Camera* cam = c->eventCamera();
  if (c->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay && (cam == nullptr || !cam->isActiveAndEnabled())) {
    return;  // nothing of a canvas whose camera does not draw can be seen, nor hit
  }
  const CanvasProjection projection = c->ScreenProjection();
  elements_.clear();
  // The whole tree of the root canvas is walked, so the depths of a nested canvas's graphics (a pop-up
  // with a raycaster of its own) compare with the root's as the drawing orders them; each raycaster
  // answers only for the graphics under its own canvas.
  WalkCanvas(c->rootCanvas(), projection, elements_);
  const Vec2 point = eventData.position;
  for (const UiElement& e : elements_) {
    if (e.raycaster != this) continue;
    if (!e.blocksRaycasts || !e.graphic->raycastTarget) continue;
    if (e.clip && !e.clip->Contains(point)) continue;
    const auto world = e.rect->GetWorldCorners();
    // The corners are projected one by one, so a rotated graphic is hit by its actual outline
    // rather than its bounding box.
    const Vec2 screen[4] = {projection.ToScreen(world[0]), projection.ToScreen(world[1]), projection.ToScreen(world[2]),
                            projection.ToScreen(world[3])};
    if (!InsideQuad(screen, point)) continue;
    // The point goes back from the screen to the depth of the first corner, then into the
    // graphic's own space, where IsRaycastLocationValid expects it.
    const Vec3 hitWorld = projection.ToWorld(point, world[0].z);
    const Vec3 local = e.rect->transform().InverseTransformPoint(hitWorld);
    if (!e.graphic->IsRaycastLocationValid({local.x, local.y})) continue;
    RaycastResult r;
    r.gameObject = &e.graphic->gameObject();
    r.module = this;
    // Measured along z alone, and 0 when there is no event camera.
    r.distance = cam != nullptr ? hitWorld.z - cam->transform().position().z : 0.0f;
    r.sortingLayer = e.sortingLayer;
    r.sortingOrder = e.sortingOrder;
    r.depth = e.depth;
    r.worldPosition = hitWorld;
    r.screenPosition = point;
    results.push_back(r);
  }
}

std::vector<GraphicRaycaster*> GraphicRaycaster::All(const Scene& scene) {
  std::vector<GraphicRaycaster*> out;
  for (GraphicRaycaster* r : Registry()) {
    if (&r->gameObject().scene() == &scene) out.push_back(r);
  }
  return out;
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(const Scene& scene, const PointerEventData& eventData) {
  std::vector<RaycastResult> results;
  for (GraphicRaycaster* r : All(scene)) r->Raycast(eventData, results);
  SortRaycastResults(results);
  return results;
}

}  // namespace engine

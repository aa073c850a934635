/*
 * Walks a canvas's tree depth first, parents before children, and appends an element for each
 * enabled graphic it reaches. Inherited alpha, raycast blocking, clipping, sorting and raycaster
 * travel down in a state value. WalkCanvas seeds that state from the canvas and the groups above
 * it, then numbers the new elements.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Passed to Visit by value, so what one branch changes does not leak into its siblings.
struct WalkState {
  float alpha = 1.0f;
  bool blocks = true;
  std::optional<Rect> clip;
  int layer = 0;
  int order = 0;
  const GraphicRaycaster* raycaster = nullptr;
};

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not overlap give zero width or height instead of a negative size: x ranges
  // 0..10 and 20..30 give width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(RectTransform& rt, WalkState state, bool isStart, const CanvasProjection& projection,
           std::vector<UiElement>& out) {
  GameObject& go = rt.gameObject();
  if (!go.activeInHierarchy()) return;
  const UiParts& parts = rt.Parts();
  // The starting canvas is skipped because WalkCanvas has already resolved its inherited sorting.
  // A disabled nested canvas ends the walk of its whole subtree.
  if (!isStart && parts.canvas != nullptr) {
    if (!parts.canvas->enabled()) return;
    if (parts.canvas->overrideSorting) {
      state.layer = parts.canvas->sortingLayer;
      state.order = parts.canvas->sortingOrder;
    }
  }
  if (parts.canvas != nullptr && parts.raycaster != nullptr && parts.raycaster->enabled()) {
    state.raycaster = parts.raycaster;
  }
  if (CanvasGroup* group = parts.group; group != nullptr && group->enabled()) {
    if (group->ignoreParentGroups) {
      // Replaces what came from above: under a group of alpha 0.5, an alpha of 0.8 yields 0.8 here
      // but 0.4 in the other branch.
      state.alpha = group->alpha;
      state.blocks = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.blocks = state.blocks && group->blocksRaycasts;
    }
  }
  bool visible = true;
  if (ClipBase* clipper = parts.clipper; clipper != nullptr && clipper->enabled()) {
    const Rect bounds = ScreenBounds(rt, projection);
    state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
    // Applies to the clipper's own graphic alone; children inherit the clip but not this flag.
    visible = clipper->showsOwnGraphic();
  }
  if (Graphic* g = parts.graphic; g != nullptr && g->enabled()) {
    UiElement e;
    e.graphic = g;
    e.rect = &rt;
    e.groupAlpha = state.alpha;
    e.blocksRaycasts = state.blocks;
    e.visible = visible;
    e.clip = state.clip;
    e.sortingLayer = state.layer;
    e.sortingOrder = state.order;
    e.depth = static_cast<int>(out.size());
    e.raycaster = state.raycaster;
    out.push_back(e);
  }
  // Children come after their parent and in sibling order, so later ones draw on top. A child
  // without a RectTransform cuts off everything below it.
  for (Transform* child : go.transform().children()) {
    if (auto* childRect = child->gameObject().GetComponent<RectTransform>()) {
      Visit(*childRect, state, false, projection, out);
    }
  }
}

}  // namespace

Rect ScreenBounds(const RectTransform& rect, const CanvasProjection& projection) {
  const auto corners = rect.GetWorldCorners();
  Vec2 mn = projection.ToScreen(corners[0]);
  Vec2 mx = mn;
  // All four corners are compared because a rotated rectangle's extremes can lie at any of them.
  for (int i = 1; i < 4; ++i) {
    const Vec2 p = projection.ToScreen(corners[i]);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  return Rect::MinMax(mn, mx);
}

void WalkCanvas(Canvas& canvas, const CanvasProjection& projection, std::vector<UiElement>& out) {
  if (!canvas.isActiveAndEnabled()) return;
  auto* rt = canvas.gameObject().GetComponent<RectTransform>();
  if (rt == nullptr) return;
  WalkState state;
  state.layer = canvas.renderLayer();
  state.order = canvas.renderOrder();
  // Groups above a nested canvas still apply to it.
  for (const Transform* t = canvas.transform().parent(); t != nullptr; t = t->parent()) {
    auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->isActiveAndEnabled()) continue;
    state.alpha *= group->alpha;
    state.blocks = state.blocks && group->blocksRaycasts;
    // Stops after applying this group, since it shuts out those further up but still counts
    // itself.
    if (group->ignoreParentGroups) break;
  }
  const size_t first = out.size();
  Visit(*rt, state, true, projection, out);
  // The list may already hold other canvases' elements, so depth is renumbered from 0 for this
  // canvas, replacing the list position Visit stored.
  for (size_t i = first; i < out.size(); ++i) out[i].depth = static_cast<int>(i - first);
}

}  // namespace engine

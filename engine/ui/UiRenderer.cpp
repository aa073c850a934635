/*
 * Draws root canvases in two kinds of pass: one per camera for the canvases bound to it, and one
 * overlay pass that closes the frame's quad count. Both end in DrawCanvases, which lays out each
 * canvas, flattens it into a list of elements, sorts the list and draws it with the clip and alpha
 * of each element. The element list is a member reused by each call, so its contents hold only
 * until the next one.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiRenderer::UiRenderer(Scene& scene, RenderSystem& renderSystem) : scene_(scene), renderSystem_(&renderSystem) {
  // The callbacks capture this, which is why the destructor has to remove the passes.
  passIds_.push_back(renderSystem.AddCameraPass([this](RenderDevice& d, Camera& c) { DrawCameraCanvases(d, c); }));
  passIds_.push_back(renderSystem.AddOverlayPass([this](RenderDevice& d) {
    DrawOverlays(d);
  }));
}

UiRenderer::~UiRenderer() {
  // Null when built without a render system; then no passes were registered.
  if (renderSystem_ == nullptr) return;
  for (int id : passIds_) renderSystem_->RemovePass(id);
}

void UiRenderer::UpdateCanvases(int screenWidth, int screenHeight) {
  for (Canvas* c : Canvas::RootCanvases(scene_)) {
    c->PlaceOnScreen(screenWidth, screenHeight);
    if (auto* rt = c->gameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }
}

void UiRenderer::DrawOverlays(RenderDevice& device) {
  std::vector<Canvas*> overlays;
  for (Canvas* c : Canvas::RootCanvases(scene_)) {
    if (c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) overlays.push_back(c);
  }
  DrawCanvases(device, overlays, device.TargetWidth(), device.TargetHeight());
  // The overlay pass is the last of a frame: what was counted since the previous one is this frame's.
  lastQuads_ = quads_;
  quads_ = 0;
}

void UiRenderer::DrawCameraCanvases(RenderDevice& device, Camera& camera) {
  std::vector<Canvas*> mine;
  for (Canvas* c : Canvas::RootCanvases(scene_)) {
    if (c->effectiveRenderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera.Get() == &camera) {
      mine.push_back(c);
    }
  }
  DrawCanvases(device, mine, camera.pixelWidth(), camera.pixelHeight());
}

void UiRenderer::DrawCanvases(RenderDevice& device, const std::vector<Canvas*>& canvases, int targetWidth,
                              int targetHeight) {
  if (canvases.empty()) return;
  elements_.clear();
  std::vector<std::pair<size_t, CanvasProjection>> spans;  // first element of each canvas, its projection
  for (Canvas* c : canvases) {
    // Order matters: placing sets the canvas for this target, the rebuild works from that, and the
    // walk collects elements only once the layout is final.
    c->PlaceOnScreen(targetWidth, targetHeight);
    auto* rt = c->gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    const CanvasProjection projection = c->Projection(static_cast<float>(targetHeight));
    spans.emplace_back(elements_.size(), projection);
    WalkCanvas(*c, projection, elements_);
  }
  struct Item {
    const UiElement* element;
    const CanvasProjection* projection;
    size_t sequence;
  };
  std::vector<Item> items;
  // Items point into elements_ and spans, so they are built only after both have stopped growing.
  items.reserve(elements_.size());
  size_t span = 0;
  for (size_t i = 0; i < elements_.size(); ++i) {
    while (span + 1 < spans.size() && spans[span + 1].first <= i) ++span;
    items.push_back({&elements_[i], &spans[span].second, i});
  }
  // Roots come in sorting order already; nested canvases that override sorting move within it.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // The stable sort leaves equal layer and order in hierarchy order.
    if (a.element->sortingLayer != b.element->sortingLayer) return a.element->sortingLayer < b.element->sortingLayer;
    return a.element->sortingOrder < b.element->sortingOrder;
  });

  UiDrawContext context{device, text_, {}, 1.0f, 0};
  std::optional<Rect> currentClip;
  device.ClearClip();
  for (const Item& item : items) {
    const UiElement& e = *item.element;
    if (!e.visible || e.groupAlpha <= 0) continue;
    std::optional<Rect> clip;
    if (e.clip) {
      if (e.clip->width <= 0 || e.clip->height <= 0) continue;
      const float h = item.projection->targetHeight;
      // Flips from a bottom-up to a top-down y: with a target 600 high, a clip at y 100 and 50
      // high ends at 150, so it starts at 450.
      clip = Rect{e.clip->x, h - e.clip->yMax(), e.clip->width, e.clip->height};
    }
    // The device is told only about changes, so currentClip must match what it was last given.
    if (clip != currentClip) {
      if (clip) {
        device.SetClipRect(*clip);
      } else {
        device.ClearClip();
      }
      currentClip = clip;
    }
    context.projection = *item.projection;
    context.alpha = e.groupAlpha;
    e.graphic->Draw(context);
  }
  // Leaves no clip behind for whatever draws next.
  if (currentClip) device.ClearClip();
  quads_ += context.quads;
}

}  // namespace engine

#pragma once
// Finds the graphics of one canvas under a screen point: raycast targets whose rectangle contains the
// point, inside their clipping, below canvas groups that block raycasts. While enabled it is registered
// with the event system that was current when it was enabled, and listed for its scene (All). UI
// raycasters come before physics ones.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/CanvasWalk.h"

namespace engine {

class Canvas;
class EventSystem;
class Scene;

class GraphicRaycaster final : public ComponentT<GraphicRaycaster>, public IRaycaster {
 public:
  /// Priority of camera and world canvases; overlay canvases use one more, since they draw last.
  /// Physics raycasters stay below this.
  static constexpr int kUiPriority = 1000;

  GraphicRaycaster() = default;
  GraphicRaycaster(const GraphicRaycaster& other) : ComponentT<GraphicRaycaster>(other), IRaycaster(other) {}
  /// Leaves the lists even when freed without being disabled first.
  ~GraphicRaycaster() override { OnDisable(); }

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  int sortOrderPriority() const override;
  /// Camera canvases sort by their camera's depth; overlays above every camera.
  int renderOrderPriority() const override;
  bool isRaycasterActive() const override { return isActiveAndEnabled(); }

  /// The canvas on this object (null when missing).
  Canvas* canvas() const;

  /// The enabled raycasters of a scene, in the order they were enabled.
  static std::vector<GraphicRaycaster*> All(const Scene& scene);
  /// Hits of every UI raycaster of the scene, topmost first (in the event system's order).
  static std::vector<RaycastResult> RaycastAll(const Scene& scene, const PointerEventData& eventData);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<UiElement> elements_;
  // The event system this registered with, and whether it still exists to unregister from.
  EventSystem* eventSystem_ = nullptr;
  std::weak_ptr<const void> eventSystemLife_;
};

}  // namespace engine

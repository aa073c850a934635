#pragma once
// Lets pointer events reach 2D colliders: placed on a camera's object, it turns the pointer into a
// world point through that camera and reports every collider there. Hits sort by the sorting layer
// and order of a renderer beside the collider (an ISortingInfo on the same object), then by their
// depth in front of the camera; UI hits are always above them.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class Collider2D;
class EventSystem;

class Physics2DRaycaster final : public ComponentT<Physics2DRaycaster>, public IRaycaster {
 public:
  Physics2DRaycaster() = default;
  Physics2DRaycaster(const Physics2DRaycaster& other) : ComponentT(other) {}

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  int sortOrderPriority() const override { return kPhysics2DRaycasterPriority; }
  /// The camera's depth: the colliders of a camera drawn later are on top.
  int renderOrderPriority() const override;
  bool isRaycasterActive() const override { return isActiveAndEnabled(); }

  /// The camera on this object, or null.
  IEventCamera* eventCamera() const;

 protected:
  /// Registers with the current event system (if there is one yet).
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventSystem* registeredWith_ = nullptr;
  std::weak_ptr<const void> registration_;
  std::vector<Collider2D*> found_;
};

}  // namespace engine

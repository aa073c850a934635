/*
 * Passes the pointer events of one object on to the bus as the begin, moves and end of a drag.
 * Awake picks the neighbouring entity that the router is asked about, and Start looks up a camera
 * if none was set. A begin must first be accepted through SetEntity; the two flags carry that
 * outcome to the later events, which are dropped without it.
 */
#include "dressup/input/DragHandlerRequiredEntity.h"

#include <stdexcept>

#include "dressup/input/ISenderEventsDragHandler.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

void DragHandlerRequiredEntity::Awake() {
  // The object's own entity is the one the router is asked about (this component is not it).
  for (EntityBehaviour* entity : gameObject().GetComponents<EntityBehaviour>()) {
    if (entity != this) {
      _entityBehaviourRiserEventOnStart = entity;
      break;
    }
  }
}

void DragHandlerRequiredEntity::Start() {
  if (Camera.Get() != nullptr) return;
  if (IScreenController* screens = EventBus::GetSubscribers<IScreenController>().FirstOrDefault()) {
    try {
      Camera = screens->GetCamera(sceneName);
    } catch (const std::exception& e) {
      // A failed lookup is only logged here; OnBeginDrag throws as long as the camera is still
      // null.
      engine::PlatformLog::Warning(std::string("DragHandlerRequiredEntity: ") + e.what());
    }
  }
}

void DragHandlerRequiredEntity::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  // Cleared first, so that after a begin that throws or is refused the following moves and end do
  // nothing.
  began_ = false;
  engine::Camera* camera = Camera.Get();
  if (camera == nullptr) throw std::runtime_error("OnBeginDrag, DragHandlerRequiredEntity");
  bool accepted = false;
  EntityBehaviour* moving = nullptr;
  EntityBehaviour* own = _entityBehaviourRiserEventOnStart.Get();
  EventBus::RaiseEvent<ISenderEventsDragHandlerEntity>(
      [&](ISenderEventsDragHandlerEntity* router) { accepted = router->SetEntity(own, sceneName, moving); });
  // With no router on the bus accepted stays false, and the drag is ignored as if refused.
  _isDraggingNowOtherObject = !accepted;
  if (!accepted) return;
  if (moving == nullptr) throw std::invalid_argument("DragHandlerRequiredEntity: no moving entity");
  _movingEntity = moving;
  const engine::Vec3 world = moving->transform().position();
  // The z of this point is kept for OnDrag, which projects the finger at the same depth as the
  // object.
  ScreenPoint = camera->WorldToScreenPoint(world);
  const engine::Vec3 at = ScreenPoint;
  EventBus::RaiseEvent<ISenderEventsDragHandler>([at](ISenderEventsDragHandler* r) { r->OnBeginDrag(at); });
  // Starts from the object, not the finger: with the object at x 2 and the finger at 2.5, the
  // first delta is 0.5 and closes the gap.
  LastCursorPos = world;
  began_ = true;
}

void DragHandlerRequiredEntity::OnDrag(engine::PointerEventData& eventData) {
  if (_isDraggingNowOtherObject || !began_) return;
  engine::Camera* camera = Camera.Get();
  if (camera == nullptr) return;
  const engine::Vec3 w =
      camera->ScreenToWorldPoint(engine::Vec3{eventData.position.x, eventData.position.y, ScreenPoint.z});
  const engine::Vec3 delta{w.x - LastCursorPos.x, w.y - LastCursorPos.y, w.z - LastCursorPos.z};
  EventBus::RaiseEvent<ISenderEventsDragHandler>([delta](ISenderEventsDragHandler* r) { r->OnDrag(delta); });
  LastCursorPos = w;
}

void DragHandlerRequiredEntity::OnEndDrag(engine::PointerEventData& /*eventData*/) {
  if (_isDraggingNowOtherObject || !began_) return;
  began_ = false;
  const engine::Vec3 at = LastCursorPos;
  EventBus::RaiseEvent<ISenderEventsDragHandler>([at](ISenderEventsDragHandler* r) { r->OnEndDrag(at); });
}

}  // namespace game

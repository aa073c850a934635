/*
 * Reports the colliders under the pointer as event hits. Raycast turns the screen position into a
 * world point with the camera on the same object, asks Physics2D for everything there and adds one
 * result per collider with its depth and sorting values. The enable and disable hooks keep the
 * event system registration in step.
 */
#include "engine/physics2d/Physics2DRaycaster.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

IEventCamera* Physics2DRaycaster::eventCamera() const { return gameObject().GetComponent<IEventCamera>(); }

int Physics2DRaycaster::renderOrderPriority() const {
  const IEventCamera* camera = eventCamera();
  // Floor keeps negative depths in order: -0.5 becomes -1, while the cast alone would make it 0
  // and tie it with 0.5.
  return camera ? static_cast<int>(std::floor(camera->eventCameraDepth())) : 0;
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  const IEventCamera* camera = eventCamera();
  if (camera == nullptr || !camera->isEventCameraActive()) return;
  const Vec3 world = camera->ScreenToWorldPoint(eventData.position);
  // The query names this object's own scene, since the default would be the current one. found_ is
  // a member so its storage is reused between calls.
  Physics2D::OverlapPointAll(world.xy(), found_, {.scene = &gameObject().scene()});
  if (found_.empty()) return;

  // Depth in front of the camera: along its viewing direction, from its position.
  const Transform& view = transform();
  const Vec3 eye = view.position();
  Vec3 forward = view.TransformVector({0, 0, 1});
  const float length = forward.Length();
  forward = length > 0 ? forward / length : Vec3{0, 0, 1};

  for (Collider2D* collider : found_) {
    GameObject& object = collider->gameObject();
    RaycastResult hit;
    hit.gameObject = &object;
    hit.module = this;
    const float z = object.transform().position().z;
    hit.worldPosition = {world.x, world.y, z};
    // With the eye at z -10 looking along +z, a collider at z 2 gets distance 12.
    hit.distance = Vec3::Dot(hit.worldPosition - eye, forward);
    hit.screenPosition = eventData.position;
    if (const ISortingInfo* sorting = object.GetComponent<ISortingInfo>()) {
      hit.sortingLayer = sorting->sortingLayerValue();
      hit.sortingOrder = sorting->sortingOrderValue();
    }
    results.push_back(std::move(hit));
  }
}

void Physics2DRaycaster::OnEnable() {
  EventSystem* system = EventSystem::Current();
  if (system == nullptr) return;
  system->RegisterRaycaster(*this);
  registeredWith_ = system;
  registration_ = system->LifetimeToken();
}

void Physics2DRaycaster::OnDisable() {
  // The token is checked before the pointer is used, because the event system may be destroyed
  // first and leave registeredWith_ dangling.
  if (registeredWith_ != nullptr && !registration_.expired()) registeredWith_->UnregisterRaycaster(*this);
  registeredWith_ = nullptr;
  registration_.reset();
}

}  // namespace engine

/*
 * Turns pointer drags on a table icon into world-space calls on the first IToolsMover found on the
 * event bus. Screen points pass through the SkinCare screen's camera and are flattened to z 0. A
 * static flag shared by the icons keeps drags to one at a time, and dragging_ marks the icon that
 * owns it.
 */
#include "care/ToolDragInput.h"

#include "care/ToolsBase.h"
#include "engine/render/Camera.h"
#include "foundation/IScreenBus.h"

namespace game {
namespace {

IToolsMover* Mover() { return EventBus::GetSubscribers<IToolsMover>().FirstOrDefault(); }

}  // namespace

bool& ToolDragInput::DraggingNow() {
  static bool dragging = false;
  return dragging;
}

bool ToolDragInput::World(engine::Vec2 screen, engine::Vec3& world) const {
  engine::Camera* camera = nullptr;
  EventBus::RaiseEvent<IScreenController>([&camera](IScreenController* screens) {
    if (camera == nullptr) camera = screens->GetCamera(ScreenNames::SkinCare);
  });
  if (camera == nullptr) return false;
  const engine::Vec3 p = camera->ScreenToWorldPoint(screen);
  world = {p.x, p.y, 0};
  return true;
}

void ToolDragInput::OnBeginDrag(engine::PointerEventData& eventData) {
  dragging_ = false;
  if (DraggingNow()) return;
  auto* icon = gameObject().GetComponent<FaceCareToolOnTable>();
  IToolsMover* mover = Mover();
  engine::Vec3 at;
  if (icon == nullptr || mover == nullptr || !World(eventData.position, at)) return;
  EntityBehaviour* moving = nullptr;
  mover->SetEntity(icon, moving);
  if (moving == nullptr) return;
  dragging_ = true;
  DraggingNow() = true;
  last_ = moving->transform().position();
  mover->OnBeginDrag(last_);
}

void ToolDragInput::OnDrag(engine::PointerEventData& eventData) {
  IToolsMover* mover = Mover();
  engine::Vec3 at;
  if (!dragging_ || mover == nullptr || !World(eventData.position, at)) return;
  // last_ starts at the tool's own position, so the first delta closes the gap: tool at (1, 2),
  // finger at (4, 3) gives (3, 1).
  mover->OnDrag({at.x - last_.x, at.y - last_.y, 0});
  last_ = {at.x, at.y, last_.z};
}

void ToolDragInput::OnEndDrag(engine::PointerEventData& eventData) {
  if (!dragging_) return;
  // Both flags drop before the mover is looked up, so a missing mover cannot block later drags.
  dragging_ = false;
  DraggingNow() = false;
  (void)eventData;
  if (IToolsMover* mover = Mover()) mover->OnEndDrag({last_.x, last_.y, 0});
}

}  // namespace game

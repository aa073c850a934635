#include "scene/CarouselDragArea.h"

#include "dressup/input/ISenderEventsDragHandler.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

ISenderEventsDragHandlerEntity* Router() {
  return EventBus::GetSubscribers<ISenderEventsDragHandlerEntity>().FirstOrDefault();
}

}  // namespace

bool CarouselDragArea::World(engine::Vec2 screen, engine::Vec3& world) const {
  const engine::Camera* camera = worldCamera.Get();
  if (camera == nullptr) return false;
  const engine::Vec3 p = camera->ScreenToWorldPoint(screen);
  world = {p.x, p.y, 0};
  return true;
}

void CarouselDragArea::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  // The swipe timer starts when the drag begins; a threshold would cut the first pixels of every swipe.
  eventData.useDragThreshold = false;
}

// Every drag of the carousel goes through the game's drag router, which takes the main menu's mover.
void CarouselDragArea::OnBeginDrag(engine::PointerEventData& eventData) {
  ISenderEventsDragHandlerEntity* router = Router();
  engine::Vec3 at;
  if (router == nullptr || !World(eventData.position, at)) return;
  router->GetMover();
  dragging_ = true;
  last_ = at;
  router->OnBeginDrag(at);
}

void CarouselDragArea::OnDrag(engine::PointerEventData& eventData) {
  ISenderEventsDragHandlerEntity* router = Router();
  engine::Vec3 at;
  if (!dragging_ || router == nullptr || !World(eventData.position, at)) return;
  router->OnDrag({at.x - last_.x, at.y - last_.y, 0});
  last_ = at;
}

void CarouselDragArea::OnEndDrag(engine::PointerEventData& eventData) {
  if (!dragging_) return;
  dragging_ = false;
  engine::Vec3 at = last_;
  World(eventData.position, at);
  if (ISenderEventsDragHandlerEntity* router = Router()) router->OnEndDrag(at);
}

}  // namespace game

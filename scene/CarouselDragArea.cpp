#include "scene/CarouselDragArea.h"

#include "foundation/EventBus.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {
namespace {

IMover* CarouselMover() {
  ISenderEventsDragHandlerInMainMenu* receiver =
      EventBus::GetSubscribers<ISenderEventsDragHandlerInMainMenu>().FirstOrDefault();
  return receiver != nullptr ? receiver->GetIMover() : nullptr;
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

void CarouselDragArea::OnBeginDrag(engine::PointerEventData& eventData) {
  IMover* mover = CarouselMover();
  engine::Vec3 at;
  if (mover == nullptr || !World(eventData.position, at)) return;
  dragging_ = true;
  last_ = at;
  mover->OnBeginDrag(at);
}

void CarouselDragArea::OnDrag(engine::PointerEventData& eventData) {
  IMover* mover = CarouselMover();
  engine::Vec3 at;
  if (!dragging_ || mover == nullptr || !World(eventData.position, at)) return;
  mover->OnDrag({at.x - last_.x, at.y - last_.y, 0});
  last_ = at;
}

void CarouselDragArea::OnEndDrag(engine::PointerEventData& eventData) {
  if (!dragging_) return;
  dragging_ = false;
  IMover* mover = CarouselMover();
  engine::Vec3 at = last_;
  World(eventData.position, at);
  if (mover != nullptr) mover->OnEndDrag(at);
}

}  // namespace game

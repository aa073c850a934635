/*
 * Holds the state of the single running drag. GetMover or SetEntity chooses the mover, and only
 * the OnBeginDrag that follows marks the drag as running, so the choice has to come first. Moves
 * and the end then go to that mover. An entity drag also watches its moving object, and nearly
 * every entry point checks for its loss before acting.
 */
#include "dressup/input/SenderEventsDragHandler.h"

#include <stdexcept>

#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "menu/CarouselBusInterfaces.h"

namespace game::SkinCare {
namespace {

template <class TOwner>
TOwner* Owner() {
  return EventBus::GetSubscribers<TOwner>().FirstOrDefault();
}

}  // namespace

void SenderEventsDragHandler::GetMover() {
  if (_isDraggingNow && !LostEntity()) return;
  if (ISenderEventsDragHandlerInMainMenu* menu = Owner<ISenderEventsDragHandlerInMainMenu>()) {
    _mover = menu->GetIMover();
    movingEntity_ = nullptr;
    // A carousel drag has no object to watch, so LostEntity reports false for it.
    entityDrag_ = false;
  }
}

bool SenderEventsDragHandler::SetEntity(EntityBehaviour* entity, ScreenNames screenName,
                                        EntityBehaviour*& movingEntity) {
  movingEntity = nullptr;
  if (_isDraggingNow && !LostEntity()) return false;
  IMover* mover = nullptr;
  switch (screenName) {
    case ScreenNames::DressUp:
      if (ISliderMover* sliders = Owner<ISliderMover>()) {
        sliders->SetEntity(entity, movingEntity);
        mover = sliders->GetIMover();
      }
      break;
    case ScreenNames::SkinCare:
      if (IToolsMover* tools = Owner<IToolsMover>()) {
        tools->SetEntity(entity, movingEntity);
        mover = tools->GetIMover();
      }
      break;
    default:
      throw std::invalid_argument("SenderEventsDragHandler: nothing is dragged on that screen");
  }
  // The mover and its object are stored only after this check, so a throw never leaves a half-made
  // choice behind.
  if (movingEntity == nullptr || mover == nullptr) {
    throw std::invalid_argument("SenderEventsDragHandler: no moving object for the dragged entity");
  }
  _mover = mover;
  movingEntity_ = movingEntity;
  entityDrag_ = true;
  return true;
}

bool SenderEventsDragHandler::LostEntity() {
  if (!entityDrag_ || movingEntity_.Get() != nullptr) return false;
  engine::PlatformLog::Warning(
      "SenderEventsDragHandler: the dragged object went away; its drag is forgotten");
  Forget();
  return true;
}

void SenderEventsDragHandler::Forget() {
  _isDraggingNow = false;
  _mover = nullptr;
  movingEntity_ = nullptr;
  entityDrag_ = false;
}

void SenderEventsDragHandler::OnBeginDrag(engine::Vec3 pos) {
  if (LostEntity()) return;
  _isDraggingNow = true;
  lastPos_ = pos;
  if (_mover != nullptr) _mover->OnBeginDrag(pos);
}

void SenderEventsDragHandler::OnDrag(engine::Vec3 deviation) {
  if (!_isDraggingNow || LostEntity()) return;
  // Adds up the deltas so that a screen switch has an end position to give: a begin at x 1 with
  // moves of 0.5 and 0.25 ends at 1.75.
  lastPos_ = {lastPos_.x + deviation.x, lastPos_.y + deviation.y, lastPos_.z + deviation.z};
  if (_mover != nullptr) _mover->OnDrag(deviation);
}

void SenderEventsDragHandler::OnEndDrag(engine::Vec3 pos) {
  if (LostEntity()) return;
  _isDraggingNow = false;
  if (_mover != nullptr) _mover->OnEndDrag(pos);
}

void SenderEventsDragHandler::OnScreenSwitched(ScreenNames /*screenName*/,
                                               SreenSwitchAllowAction /*allowAction*/) {
  if (!_isDraggingNow) return;
  // The pointer's own end may never come once its screen is off: the mover gets it now.
  IMover* mover = _mover;
  // The position, the mover and the lost flag are read before Forget clears the state they come
  // from. Forget runs before the mover is told, so the router is already free if the mover calls
  // back into it.
  const engine::Vec3 at = lastPos_;
  const bool lost = entityDrag_ && movingEntity_.Get() == nullptr;
  Forget();
  if (mover != nullptr && !lost) mover->OnEndDrag(at);
}

}  // namespace game::SkinCare

/*
 * Turns taps into carousel requests sent over the event bus. A tap on the area asks for the front
 * doll and passes it to the glide controller. A tap on a doll runs a task that first offers a
 * glide and, unless a real doll starts moving, then offers a pick. Drags are dropped in both
 * handlers.
 */
#include "menu/PointerClickHandler.h"

#include "engine/async/FrameWait.h"
#include "engine/core/DestroyToken.h"
#include "engine/core/FrameLoop.h"
#include "foundation/audio/IAudioManger.h"
#include "menu/CarouselBusInterfaces.h"
#include "menu/LoadedDoll.h"

namespace game {
namespace {

double Now() {
  engine::FrameLoop* loop = engine::FrameLoop::Current();
  return loop != nullptr ? loop->time().time : 0;
}

void PlayVoice() {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayDollVoiceInMainMenu(length);
  });
}

}  // namespace

void PointerClickHandler::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.dragging) return;
  IDollInMainMenu* front = nullptr;
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* c) { front = c->MainDoll(); });
  // The front doll stays null when nothing on the bus supplies one, and the tap is then ignored.
  if (front == nullptr) return;
  EventBus::RaiseEvent<IMoveCoroutineController>([&](IMoveCoroutineController* m) { m->OnClickOnDoll(front); });
}

void PointerClickHandlerWithDoll::Awake() { _doll = gameObject().GetComponent<IDollInMainMenu>(); }

void PointerClickHandlerWithDoll::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.dragging || _isMainDoll || _doll == nullptr) return;
  // A rejected tap leaves the stored time alone: after a tap at 10.0 s, one at 10.3 is dropped but
  // one at 10.5 counts.
  if (Now() - _lastClickTime < kDebounceSeconds) return;
  _lastClickTime = Now();
  HandleClick(engine::Ref<PointerClickHandlerWithDoll>(this)).Forget();
}

engine::Task<void> PointerClickHandlerWithDoll::HandleClick(engine::Ref<PointerClickHandlerWithDoll> self) {
  IDollInMainMenu* doll = self->_doll;
  const bool realDoll = !IsLoadingPlaceholder(doll);
  bool moving = false;
  EventBus::RaiseEvent<IMoveCoroutineController>([&](IMoveCoroutineController* m) { moving = m->OnClickOnDoll(doll); });
  if (moving && realDoll) {
    PlayVoice();
    co_return;
  }
  bool picked = false;
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* c) { picked = c->TryOnClickMainDoll(doll); });
  if (picked) {
    // The pick may have destroyed this component, so the reference is tested before the block is
    // set and again after the delay.
    if (!self) co_return;
    self->_isMainDoll = true;
    engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(*self);
    co_await engine::Delay(kBlockAfterPickSeconds, token);
    if (self) self->_isMainDoll = false;
  } else if (realDoll) {
    PlayVoice();
  }
}

}  // namespace game

/*
 * Drains queued pointer input through one handler per input kind, each working on the shared
 * pointer_ state that game handlers receive. Presses, moves and releases are raycast first, and
 * the front hit decides hover, press and drag targets. Game code runs in the middle of these steps
 * and may cancel the press, disable input or destroy objects. For that reason targets are held as
 * Ref, state flags are mostly changed before the calls they guard, and pressSerial_ lets a
 * half-finished down or move see that its press has ended. A second check at the Destruction stage
 * ends drags whose object is about to go.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/RaycastOrder.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// Not owned. ScopedCurrent sets and restores it, and the destructor clears it if it still points
// at the dying system.
EventSystem* currentSystem = nullptr;

// Compares by identity in a linear scan. An expired Ref yields null, so callers test their object
// before asking.
bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
  return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& r) { return r.Get() == object; });
}
}  // namespace

EventSystem::EventSystem(float screenDpi) : dragThreshold_(DefaultDragThreshold(screenDpi)) {}

// The callbacks registered in AttachTo capture this, so they must leave the loop before the object
// dies.
EventSystem::~EventSystem() {
  Detach();
  if (currentSystem == this) currentSystem = nullptr;
}

EventSystem* EventSystem::Current() { return currentSystem; }

// Scopes nest like a stack: each restores what it found, so they must end in reverse order of
// creation.
EventSystem::ScopedCurrent::ScopedCurrent(EventSystem& system) : previous_(currentSystem) { currentSystem = &system; }
EventSystem::ScopedCurrent::~ScopedCurrent() { currentSystem = previous_; }

int EventSystem::DefaultDragThreshold(float screenDpi) {
  // Ten pixels on a 160 dpi screen, the same physical distance on denser ones.
  const int scaled = static_cast<int>(std::lround(10.0 * screenDpi / 160.0));
  // At 320 dpi the scaled value is 20; at 96 dpi it would be 6 and is raised to 10.
  return std::max(10, scaled);
}

// Detaching first keeps a repeated attach from leaving two sets of callbacks that would both run.
void EventSystem::AttachTo(FrameLoop& loop) {
  Detach();
  loop_ = &loop;
  inputSystemId_ = loop.AddSystem(FrameStage::Input, "EventSystem", [this] { Process(); });
  // Objects destroyed this frame still exist here, so their drag can be ended before they go.
  destructionSystemId_ = loop.AddSystem(FrameStage::Destruction, "EventSystem drag check", [this] {
    // While Process is running it makes this check itself after the last input, so it is skipped
    // here.
    if (!processing_) CheckDragTarget();
  });
}

void EventSystem::Detach() {
  if (loop_ == nullptr) return;
  loop_->RemoveSystem(inputSystemId_);
  loop_->RemoveSystem(destructionSystemId_);
  loop_ = nullptr;
}

void EventSystem::RegisterRaycaster(IRaycaster& raycaster) {
  // A raycaster listed twice would contribute its hits twice.
  if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end()) {
    raycasters_.push_back(&raycaster);
  }
}

void EventSystem::UnregisterRaycaster(IRaycaster& raycaster) {
  raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), &raycaster), raycasters_.end());
}

void EventSystem::Queue(InputKind kind, Vec2 position) {
  if (!enabled_) return;
  queue_.push_back({kind, position});
}

// The flag drops before any handler runs, so input fed by the handlers called below is refused by
// Queue, and a Process in progress stops before its next input. Exit events for the whole hovered
// chain come last.
void EventSystem::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) return;
  queue_.clear();
  CancelPointer();
  pointer_.pointerCurrentRaycast = {};
  UpdateHover(nullptr);
}

void EventSystem::Process() {
  // A handler that calls Process again would dispatch the rest of the queue out of order.
  if (processing_) return;
  processing_ = true;
  // The drag object may have been disabled by game code since the last call, so its drag is ended
  // before new input is applied.
  CheckDragTarget();
  std::vector<RawInput> batch;
  // Handlers may queue input during the loop. Swapping sends it to the emptied queue_ and keeps
  // the iteration over batch valid.
  batch.swap(queue_);
  for (const RawInput& input : batch) {
    if (!enabled_) break;
    switch (input.kind) {
      case InputKind::Down: HandleDown(input.position); break;
      case InputKind::Move: HandleMove(input.position); break;
      case InputKind::Up: HandleUp(input.position); break;
      case InputKind::Cancel: CancelPointer(); break;
    }
  }
  CheckDragTarget();
  processing_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  // Walks by index because a Raycast that registers another raycaster may reallocate the vector.
  for (size_t i = 0; i < raycasters_.size(); ++i) {
    IRaycaster* raycaster = raycasters_[i];
    if (!raycaster->isRaycasterActive()) continue;
    const size_t first = results.size();
    try {
      raycaster->Raycast(eventData, results);
    } catch (const std::exception& e) {
      PlatformLog::Exception(std::string("EventSystem: a raycaster failed: ") + e.what());
      // Drops the partial hits of the failed raycaster and keeps those gathered before it.
      results.resize(first);
    }
    for (size_t r = first; r < results.size(); ++r) {
      if (results[r].module == nullptr) results[r].module = raycaster;
    }
  }
  // Filtering comes before callers take the front hit, so an inactive or leaving object does not
  // block the one beneath it.
  results.erase(std::remove_if(results.begin(), results.end(),
                               [](const RaycastResult& r) {
                                 const GameObject* go = r.gameObject.Get();
                                 return go == nullptr || !ExecuteEvents::CanReceive(*go);
                               }),
                results.end());
  SortRaycastResults(results);
}

void EventSystem::UpdateCurrentRaycast() {
  RaycastAll(pointer_, hits_);
  pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  UpdateHover(pointer_.pointerCurrentRaycast.gameObject.Get());
}

// Builds the chain from the object up to its root and sends events only for the difference. Going
// from Panel/Button/Icon to Panel/Label exits Icon, then Button, and enters Label; Panel hears
// nothing. A null object exits the whole chain.
void EventSystem::UpdateHover(GameObject* over) {
  if (!hovered_.empty() && hovered_.front().Get() == over) return;
  if (hovered_.empty() && over == nullptr) return;
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = over ? &over->transform() : nullptr; t != nullptr; t = t->parent()) {
    chain.emplace_back(&t->gameObject());
  }
  std::vector<Ref<GameObject>> previous = std::move(hovered_);
  // Stored before any handler runs. The loops below walk the local lists, so a nested call that
  // replaces hovered_ cannot invalidate them.
  hovered_ = chain;
  pointer_.pointerEnter = over;
  // Parents shared by the old and the new object stay entered.
  for (const Ref<GameObject>& left : previous) {
    if (left && !Contains(chain, left.Get())) {
      ExecuteEvents::Execute<IPointerExitHandler>(left.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
  }
  for (const Ref<GameObject>& entered : chain) {
    if (entered && !Contains(previous, entered.Get())) {
      ExecuteEvents::Execute<IPointerEnterHandler>(entered.Get(),
                                                   [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
  }
}

void EventSystem::HandleDown(Vec2 position) {
  // A second press without a release means the release was lost: end the old press first.
  if (pressed_) CancelPointer();

  pointer_.position = position;
  pointer_.delta = {};
  pointer_.pressPosition = position;
  pointer_.eligibleForClick = true;
  pointer_.useDragThreshold = true;
  pointer_.dragging = false;
  pointer_.used = false;
  pointer_.pointerPress.Reset();
  pointer_.pointerDrag.Reset();
  // Hover events go out here while pressed_ is still false, so a CancelPointer from an enter or
  // exit handler does nothing to the new press.
  UpdateCurrentRaycast();
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  pressed_ = true;
  // If a handler cancels, CancelPointer raises the counter, the comparison below fails and the
  // rest of the press is abandoned.
  const uint64_t serial = ++pressSerial_;

  const Ref<GameObject> over = pointer_.pointerCurrentRaycast.gameObject;
  const Ref<GameObject> downTarget = ExecuteEvents::FindHandler<IPointerDownHandler>(over.Get());
  // Set before the call so that a cancel from inside OnPointerDown can send OnPointerUp to this
  // object.
  pointer_.pointerPress = downTarget;
  ExecuteEvents::Execute<IPointerDownHandler>(downTarget.Get(),
                                              [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
  if (serial != pressSerial_) return;

  // Looked up after the down handlers ran: they may have changed what is there to press or drag.
  if (!downTarget.IsSet()) pointer_.pointerPress = ExecuteEvents::FindHandler<IPointerClickHandler>(over.Get());
  pointer_.pointerDrag = ExecuteEvents::FindHandler<IDragHandler>(over.Get());
  // The handler may clear useDragThreshold, which HandleMove reads on the next move.
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      pointer_.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::HandleMove(Vec2 position) {
  // Must be taken before position is overwritten.
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  UpdateCurrentRaycast();
  if (!pressed_) return;
  const uint64_t serial = pressSerial_;

  bool began = false;
  if (!dragging_ && pointer_.pointerDrag) {
    const float threshold = static_cast<float>(dragThreshold_);
    // Measured from the press point, not the last move, and strictly greater. With a threshold of
    // 10, an offset of (6, 8) gives 100 and does not start a drag; (7, 8) gives 113 and does.
    const bool farEnough = (position - pointer_.pressPosition).SqrLength() > threshold * threshold;
    if (!pointer_.useDragThreshold || farEnough) {
      ExecuteEvents::Execute<IBeginDragHandler>(pointer_.pointerDrag.Get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
      if (serial != pressSerial_) return;
      dragging_ = true;
      pointer_.dragging = true;
      began = true;
      if (!(pointer_.pointerPress == pointer_.pointerDrag)) {
        // Another object takes the gesture: the pressed one is released and will not be clicked.
        const Ref<GameObject> press = pointer_.pointerPress;
        // Cleared before the call, so neither a cancel from OnPointerUp nor the later release
        // sends this object a second one.
        pointer_.pointerPress.Reset();
        pointer_.eligibleForClick = false;
        ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        if (serial != pressSerial_) return;
      }
    }
  }
  // The begin handler may have disabled the drag object; the check then ends the drag instead of
  // sending OnDrag.
  if (!dragging_ || !CheckDragTarget()) return;
  // The first OnDrag follows OnBeginDrag even with no movement, which can happen when
  // useDragThreshold is off.
  if (began || pointer_.delta.SqrLength() > 0) {
    ExecuteEvents::Execute<IDragHandler>(pointer_.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(pointer_); });
  }
}

void EventSystem::HandleUp(Vec2 position) {
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  // Reached after a cancelled press or a stray release: only the hover is refreshed.
  if (!pressed_) {
    UpdateCurrentRaycast();
    return;
  }
  // The release owns the press from here on: a CancelPointer from one of its handlers finds nothing.
  pressed_ = false;
  ++pressSerial_;
  // Raycasts without UpdateCurrentRaycast so that enter and exit events wait until the up, click
  // and end-drag calls are done.
  RaycastAll(pointer_, hits_);
  pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  const Ref<GameObject> over = pointer_.pointerCurrentRaycast.gameObject;

  const Ref<GameObject> press = pointer_.pointerPress;
  ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });

  // Looked up after OnPointerUp, so a click handler disabled there is no longer found. An object
  // that is both pressed and dragged can still be clicked here.
  const GameObject* clickTarget = ExecuteEvents::FindHandler<IPointerClickHandler>(over.Get());
  if (press && press.Get() == clickTarget && pointer_.eligibleForClick) {
    const double now = Time::unscaledTime();
    // Compared with the previous click, not the first. Clicks on one object at 1.0, 1.25 and 1.5
    // seconds count 1, 2, 3; one at 1.9 starts again at 1.
    const bool repeat = lastClicked_.Get() == press.Get() && now - lastClickTime_ <= kMultiClickSeconds;
    clickCount_ = repeat ? clickCount_ + 1 : 1;
    lastClicked_ = press;
    lastClickTime_ = now;
    pointer_.clickCount = clickCount_;
    pointer_.clickTime = now;
    ExecuteEvents::Execute<IPointerClickHandler>(press.Get(),
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
  }
  // Runs after the click so that OnPointerClick still sees dragging set.
  EndDrag();
  ClearPress();
  UpdateHover(over.Get());
}

// Clears pressed_ before calling out, so a nested cancel returns at once. The hover is left as it
// was.
void EventSystem::CancelPointer() {
  if (!pressed_) return;
  pressed_ = false;
  ++pressSerial_;
  pointer_.eligibleForClick = false;
  const Ref<GameObject> press = pointer_.pointerPress;
  ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  EndDrag();
  ClearPress();
}

// The object must still exist, be able to receive events and have an enabled drag handler.
// Otherwise the drag ends while pressed_ stays set, so the release still sends OnPointerUp.
bool EventSystem::CheckDragTarget() {
  if (!dragging_) return false;
  GameObject* drag = pointer_.pointerDrag.Get();
  if (drag != nullptr && ExecuteEvents::CanReceive(*drag) && ExecuteEvents::HasHandler<IDragHandler>(*drag)) {
    return true;
  }
  // The press goes on, but what was dragged is gone: no click comes out of it.
  pointer_.eligibleForClick = false;
  EndDrag();
  return false;
}

void EventSystem::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;  // first, so a handler that cancels the pointer does not end the drag twice
  const Ref<GameObject> drag = pointer_.pointerDrag;
  // The last argument reaches disabled components and inactive objects; an object already
  // destroyed gets no call.
  ExecuteEvents::Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); }, true);
  // When the drag ended from the Destruction stage, a handler may have called Process and begun
  // another drag, whose state must not be wiped.
  if (!dragging_) {
    pointer_.dragging = false;
    pointer_.pointerDrag.Reset();
  }
}

// Called after the handlers, since they read these fields from pointer_.
void EventSystem::ClearPress() {
  pointer_.pointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  dragging_ = false;
}

}  // namespace engine

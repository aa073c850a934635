#pragma once
// Turns the raw pointer (the window's mouse or the headless script's taps) into the events components
// handle. Input is queued as it arrives and dispatched in order by Process, once per frame at the
// Input stage. One pointer at a time: the game plays with a single finger.
//
// A press goes to the topmost hit: OnPointerDown to the nearest object up from the hit with a down
// handler; that object (or, without one, the nearest click handler) is the pressed object; the nearest
// drag handler is the drag object and gets OnInitializePotentialDrag. Moving past the drag threshold
// begins the drag (OnBeginDrag, then OnDrag on every move); if the pressed object is not the drag object
// it gets OnPointerUp then and can no longer be clicked. The release sends OnPointerUp, OnPointerClick
// when the pressed object is the click handler under the pointer, then OnEndDrag. Once a drag has begun
// its end is always delivered: on release, on cancel, when the drag object is deactivated, disabled or
// queued for destruction, when input is turned off, and on CancelPointer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/PointerEvents.h"

namespace engine {

class FrameLoop;

class EventSystem {
 public:
  /// `screenDpi` sets the default drag threshold (10 px at 160 dpi, scaled, never below 10).
  explicit EventSystem(float screenDpi = 160);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The event system of the running game (set by the engine, or by a test through ScopedCurrent).
  static EventSystem* Current();
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(EventSystem& system);
    ~ScopedCurrent();
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

   private:
    EventSystem* previous_;
  };

  /// Runs Process at the loop's Input stage and checks the drag object again right before the
  /// loop destroys what was queued. Detach (or destroy this) before the loop goes away.
  void AttachTo(FrameLoop& loop);
  void Detach();

  /// Raycasters register while they are enabled; the list does not own them.
  void RegisterRaycaster(IRaycaster& raycaster);
  void UnregisterRaycaster(IRaycaster& raycaster);
  const std::vector<IRaycaster*>& raycasters() const { return raycasters_; }
  /// Expires with this system, so a raycaster can tell whether it may still unregister.
  std::weak_ptr<const void> LifetimeToken() const { return lifetime_; }

  // Raw input in screen pixels (origin bottom-left), queued for the next Process.
  void PointerDown(Vec2 screenPosition) { Queue(InputKind::Down, screenPosition); }
  void PointerMove(Vec2 screenPosition) { Queue(InputKind::Move, screenPosition); }
  void PointerUp(Vec2 screenPosition) { Queue(InputKind::Up, screenPosition); }
  /// The platform took the touch away (a system gesture, focus lost): no click, the drag ends.
  void PointerCancel() { Queue(InputKind::Cancel, {}); }
  size_t queuedInputCount() const { return queue_.size(); }

  /// Dispatches the queued input in order. Input fed by handlers waits for the next call.
  void Process();
  /// Ends the current press at once, without a click: OnPointerUp to the pressed object, OnEndDrag
  /// if a drag had begun. The game calls it when it switches screens. Later moves and the release
  /// of the same touch are ignored.
  void CancelPointer();

  /// Every hit under eventData.position from the active raycasters, topmost first. Hits on objects
  /// that are inactive or queued for destruction are left out.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);

  /// Whether the pointer was over an object the last time input was dispatched.
  bool IsPointerOverGameObject() const { return static_cast<bool>(pointer_.pointerCurrentRaycast.gameObject); }
  bool isPointerDown() const { return pressed_; }
  bool isDragging() const { return dragging_; }
  const PointerEventData& pointerEventData() const { return pointer_; }

  /// While off, input is dropped (and turning it off cancels the current press).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  /// Pixels the pointer must move beyond, from where it went down, before a drag begins.
  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
  static int DefaultDragThreshold(float screenDpi);

  /// Two clicks on one object within this many seconds (unscaled time) count as a double click.
  static constexpr double kMultiClickSeconds = 0.3;

 private:
  enum class InputKind { Down, Move, Up, Cancel };
  struct RawInput {
    InputKind kind;
    Vec2 position;
  };

  void Queue(InputKind kind, Vec2 position);
  void HandleDown(Vec2 position);
  void HandleMove(Vec2 position);
  void HandleUp(Vec2 position);
  /// Raycasts at the pointer's position and follows the hover with enter and exit events.
  void UpdateCurrentRaycast();
  void UpdateHover(GameObject* over);
  /// Ends the drag when its object can no longer take it; false when there is no drag (any more).
  bool CheckDragTarget();
  void EndDrag();
  void ClearPress();

  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  std::vector<IRaycaster*> raycasters_;
  std::vector<RawInput> queue_;
  std::vector<RaycastResult> hits_;
  PointerEventData pointer_;
  std::vector<Ref<GameObject>> hovered_;  // the hovered object and its parents, innermost first
  Ref<GameObject> lastClicked_;
  double lastClickTime_ = -1;
  int clickCount_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
  uint64_t pressSerial_ = 0;  // changes whenever a press ends, so dispatch notices a cancel mid-way
  bool processing_ = false;
  bool enabled_ = true;
  int dragThreshold_;
  FrameLoop* loop_ = nullptr;
  int inputSystemId_ = 0;
  int destructionSystemId_ = 0;
};

}  // namespace engine

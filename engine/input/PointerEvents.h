#pragma once
// What a pointer (mouse or one finger) tells the objects under it, and the interfaces through which
// components receive it. The event system (EventSystem) asks every registered raycaster what lies under
// the pointer, takes the topmost hit (UI before 2D colliders), and calls these handlers on the hit object
// or its nearest parent that implements them.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class IRaycaster;

/// Sort priorities of the raycaster kinds: hits of a higher priority are on top of all lower ones.
inline constexpr int kUiRaycasterPriority = 100;
inline constexpr int kPhysics2DRaycasterPriority = 0;

/// One hit of a raycast: what was found and how it sorts against other hits.
struct RaycastResult {
  Ref<GameObject> gameObject;
  IRaycaster* module = nullptr;
  float distance = 0;       ///< along the camera's view; smaller is nearer
  int sortingLayer = 0;     ///< higher is drawn on top
  int sortingOrder = 0;     ///< higher is drawn on top within a layer
  int depth = 0;            ///< UI: draw order inside a canvas; higher is on top
  Vec3 worldPosition;
  Vec2 screenPosition;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

/// The state of one pointer as handlers see it. Screen positions are pixels with the origin at the
/// bottom-left corner.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;        ///< where the pointer is now
  Vec2 delta;           ///< movement since the previous event
  Vec2 pressPosition;   ///< where it went down
  double clickTime = 0;
  int clickCount = 0;
  bool dragging = false;          ///< a drag has begun and not yet ended
  bool eligibleForClick = false;  ///< a release over the pressed object will click (cleared when another
                                  ///< object took the drag)
  bool useDragThreshold = true;   ///< an OnInitializePotentialDrag handler may clear it to drag at once
  bool used = false;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;  ///< object the pointer is over
  Ref<GameObject> pointerPress;  ///< object that received the down
  Ref<GameObject> pointerDrag;   ///< object that receives the drag

  void Use() { used = true; }
};

// Handler interfaces, implemented by components alongside Component.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// A tap: down and up on the same object. eventData.dragging tells whether it was part of a drag.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
/// Always delivered once a drag has begun: on release, on cancel, and when the drag target is
/// disabled or destroyed or the screen switches.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

/// Something that can tell what lies under a screen point: the UI of one canvas, or the 2D colliders
/// seen by one camera. Raycasters register with the event system while enabled.
class IRaycaster {
 public:
  virtual ~IRaycaster() = default;
  /// Appends the hits under eventData.position, in any order.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  /// UI raycasters sort before physics ones: higher priority wins before any other comparison.
  virtual int sortOrderPriority() const = 0;
  /// Raycasters of cameras that render later (higher depth) are on top.
  virtual int renderOrderPriority() const { return 0; }
  virtual bool isRaycasterActive() const = 0;
};

/// A camera as the event system sees it: the physics raycaster on a camera's object converts the
/// pointer through it. Implemented by the renderer's camera component.
class IEventCamera {
 public:
  virtual ~IEventCamera() = default;
  /// Screen pixels (origin bottom-left) to a world point on the camera's near plane (z ignored).
  virtual Vec3 ScreenToWorldPoint(Vec2 screenPoint) const = 0;
  /// Whether the camera renders at all (a disabled camera's objects cannot be hit).
  virtual bool isEventCameraActive() const = 0;
  /// Cameras that draw later have a higher depth and are on top.
  virtual float eventCameraDepth() const = 0;
};

/// Where a 2D object sorts when drawn; raycast hits on colliders sort by the renderer beside them.
class ISortingInfo {
 public:
  virtual ~ISortingInfo() = default;
  virtual int sortingLayerValue() const = 0;
  virtual int sortingOrderValue() const = 0;
};

}  // namespace engine

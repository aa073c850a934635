#pragma once
// A scroll view: content larger than its viewport, moved by dragging. After a release the content
// keeps its speed and slows down (inertia), springs back inside the viewport (elastic), or is stopped
// at the edges (clamped). Positions are read and set as 0..1 of the scrollable range
// (normalizedPosition: x 0 = left edge shown, y 0 = bottom edge shown).

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public ComponentT<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  /// What scrolls; a child of the viewport.
  Ref<RectTransform> content;
  /// The visible window (usually with a RectMask2D); this object's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the elastic spring takes to bring the content back (roughly).
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  /// Raised with normalizedPosition whenever the content moved.
  UiEvent<Vec2> onValueChanged;

  /// Canvas units per second, in the viewport's space.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  /// One frame of coasting and springing back (LateUpdate runs it with the unscaled frame time).
  void Step(float deltaTime);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds2 {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  RectTransform* View() const;
  /// The content's box in the viewport's space, grown to the viewport's size when smaller.
  Bounds2 ContentBounds() const;
  Bounds2 ViewBounds() const;
  /// How far the content must move (after moving by `delta`) to be back inside the viewport.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void SetNormalizedPosition(float value, int axis);
  void NotifyIfMoved();

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousPosition_;
  bool hasPrevious_ = false;
  Vec2 lastNotified_{-1e9f, -1e9f};
};

}  // namespace engine

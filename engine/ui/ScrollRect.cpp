/*
 * Moves a content rectangle inside a view in response to drags, speed and edge limits. The drag
 * handlers place the content from the pointer, while Step, which LateUpdate runs, measures the
 * speed during a drag and afterwards uses it to coast, spring back or stop. Both ask
 * CalculateOffset how far a planned position lies from the allowed range, which compares
 * ContentBounds with ViewBounds in the view's space. Those offsets are added directly to
 * anchoredPosition, so the content's parent must share the view's scale and axes.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

/// Critically damped spring towards `target`; `speed` is carried between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps the division below finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for positive dt, so a long frame cannot blow
  // the spring up. With smoothTime 0.1 and dt 0.02, x is 0.4 and decay about 0.67; content at rest
  // 50 units away ends the step about 46.9 away.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never past the target
    out = target;
    speed = 0;
  }
  return out;
}

/// How far the content follows a finger that pulls it past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The pull approaches viewSize as a limit. For 100 past the edge of a 200 view, the fraction is
  // 1 - 1 / 1.275, which gives about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// A copy takes the settings only: speed, drag state and onValueChanged listeners start fresh, and
// the unset lastNotified_ makes its first NotifyIfMoved raise the event.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentT(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

void ScrollRect::Reflect(FieldVisitor& v) {
  v.Reference("content", content);
  v.Reference("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Enum("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  const RectTransform* view = View();
  if (view == nullptr) return {};
  const Rect r = view->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  const RectTransform* view = View();
  const RectTransform* c = content.Get();
  if (view == nullptr || c == nullptr) return {};
  const auto corners = c->GetWorldCorners();
  const Mat4 toView = view->transform().worldToLocalMatrix();
  Bounds2 b;
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = toView.MultiplyPoint(corners[i]);
    if (i == 0) b.min = b.max = p.xy();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view behaves as if it were the view's size, grown around its pivot.
  const Bounds2 viewB = ViewBounds();
  const Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewB.size(), axis) - At(b.size(), axis);
    if (excess > 0) {
      // Content 120 wide in a 200 view with pivot.x 0.5 gains 40 on each side. With pivot.y 1 all
      // the padding goes below, so short content rests against the top of the view.
      At(b.min, axis) -= excess * At(pivot, axis);
      At(b.max, axis) += excess * (1 - At(pivot, axis));
    }
  }
  return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds2 view = ViewBounds();
  Bounds2 c = ContentBounds();
  // Only the copied box is shifted, so callers can test a position before writing it.
  c.min += delta;
  c.max += delta;
  if (horizontal) {
    if (c.min.x > view.min.x) {
      offset.x = view.min.x - c.min.x;
    } else if (c.max.x < view.max.x) {
      offset.x = view.max.x - c.max.x;
    }
  }
  if (vertical) {
    if (c.max.y < view.max.y) {
      offset.y = view.max.y - c.max.y;
    } else if (c.min.y > view.min.y) {
      offset.y = view.min.y - c.min.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Vec2 current = c->anchoredPosition();
  // An axis that is switched off keeps its place, whatever a drag or leftover speed asks for.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
  const Bounds2 c = ContentBounds(), view = ViewBounds();
  const float hidden = c.size().x - view.size().x;
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  if (std::fabs(hidden) < 1e-4f) return c.min.x > view.min.x ? 1.0f : 0.0f;
  // With 300 hidden and the content's left edge 75 left of the view's, this gives 0.25. Content
  // pulled past an edge reads below 0 or above 1.
  return (view.min.x - c.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  const Bounds2 c = ContentBounds(), view = ViewBounds();
  const float hidden = c.size().y - view.size().y;
  if (std::fabs(hidden) < 1e-4f) return c.min.y > view.min.y ? 1.0f : 0.0f;
  return (view.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Bounds2 cb = ContentBounds(), view = ViewBounds();
  const float hidden = At(cb.size(), axis) - At(view.size(), axis);
  // The inverse of the getters: value 0.25 with 300 hidden puts the content's minimum 75 below the
  // view's. The value is not clamped, and the horizontal and vertical switches are not consulted
  // here.
  const float wantedMin = At(view.min, axis) - value * hidden;
  const float shift = wantedMin - At(cb.min, axis);
  if (std::fabs(shift) > 0.01f) {
    Vec2 position = c->anchoredPosition();
    At(position, axis) += shift;
    c->SetAnchoredPosition(position);
    At(velocity_, axis) = 0;
  }
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const Vec2 now = normalizedPosition();
  if (now == lastNotified_) return;
  // Stored before the event is raised, so a listener that sets the same position again does not
  // trigger another round.
  lastNotified_ = now;
  onValueChanged.Invoke(now);
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::OnDisable() {
  // A drag left open here would keep Step from coasting or springing after the next enable.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::Step(float dt) {
  RectTransform* c = content.Get();
  if (c == nullptr || dt <= 0) return;
  const Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        // The target is the current position plus the offset, which is the nearest place with no
        // gap at the edge.
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is 135 after one second, however many steps that took. Speeds under 1 are then
        // cut to zero so the content does not creep on.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checks the planned position rather than the current one, so the content never shows a gap
      // for a frame; an axis that had to be pushed back also loses its speed.
      const Vec2 back = CalculateOffset(position - c->anchoredPosition());
      position += back;
      if (back.x != 0) velocity_.x = 0;
      if (back.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  const Vec2 now = c->anchoredPosition();
  // Without a previous position the first measurement would be a false jump from the origin.
  if (dragging_ && inertia && hasPrevious_) {
    const Vec2 measured = (now - previousPosition_) / dt;
    // Blending smooths uneven pointer movement: at dt 0.02 the speed moves a fifth of the way to
    // the measured one, and from dt 0.1 up it takes it whole.
    velocity_ = Vec2::Lerp(velocity_, measured, std::min(dt * 10, 1.0f));
  }
  previousPosition_ = now;
  hasPrevious_ = true;
  NotifyIfMoved();
}

// Stops coasting but leaves dragging_ unset, so the elastic spring still works until OnBeginDrag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || content.Get() == nullptr) return;
  RectTransform* view = View();
  if (view == nullptr) return;
  // The start point is kept in the view's space because the view stays put while the content
  // moves. On failure dragging_ stays false and OnDrag ignores the gesture.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  RectTransform* c = content.Get();
  RectTransform* view = View();
  if (c == nullptr || view == nullptr) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
  // Computed from the start of the drag, not from the last position, so the rubber effect does not
  // build up from event to event.
  Vec2 position = contentStart_ + (local - pointerStart_);
  const Vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Bounds2 viewB = ViewBounds();
    // Adding the offset has put the content exactly at the edge; this lets it out again by a
    // reduced amount. Pulled 100 too far right in a 200 view, offset.x is -100 and the content
    // ends about 43 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewB.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewB.size().y);
  }
  SetContentPosition(position);
}

// The measured speed is kept, and Step carries on from it.
void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

}  // namespace engine

/*
 * Keeps a value within a range and converts both ways between it and a position along a track.
 * Pointer input goes through UpdateDrag to a 0..1 fraction, then SetNormalizedValue and Set, which
 * clamps, stores, redraws and notifies in that order. UpdateVisuals goes the other way, writing
 * the fraction into the anchors of the fill and the handle, so their parents' sizes need no
 * handling here.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Slider::Slider(const Slider& other)
    : ComponentT(other),
      IDragHandler(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_) {}

void Slider::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Reference("fillRect", fillRect);
  v.Reference("handleRect", handleRect);
  v.Enum("direction", direction);
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("wholeNumbers", wholeNumbers_);
  v.Field("value", value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Loaded fields bypass Set, so the value is brought into range here, without raising
  // onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // Sorting the ends allows a minimum above the maximum; std::clamp requires them in order.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }

void Slider::Set(float v, bool notify) {
  const float clamped = ClampValue(v);
  if (clamped == value_) return;
  value_ = clamped;
  // Redrawn before the event, so listeners find the fill and handle already in place.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value itself is unchanged, yet its fraction may differ: with 5 in
  // 0..10, lowering the minimum to -10 moves it from 0.5 to 0.75.
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  // Also works for a range that runs downward: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
    if (a == 0) {
      // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. Anchors on the other axis
      // are kept.
      mn.x = reversed() ? 1 - t : 0;
      mx.x = reversed() ? 1 : t;
    } else {
      mn.y = reversed() ? 1 - t : 0;
      mx.y = reversed() ? 1 : t;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
    const float at = reversed() ? 1 - t : t;
    if (a == 0) {
      mn.x = mx.x = at;
    } else {
      mn.y = mx.y = at;
    }
    handle->SetAnchors(mn, mx);
  }
}

RectTransform* Slider::Track() const {
  if (RectTransform* handle = handleRect.Get()) {
    // Anchors are fractions of the parent, so the pointer must be measured against that same
    // rectangle for the handle to follow it.
    if (RectTransform* parent = handle->ParentRect()) return parent;
  }
  if (RectTransform* fill = fillRect.Get()) {
    if (RectTransform* parent = fill->ParentRect()) return parent;
  }
  return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* track = Track();
  if (track == nullptr) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, local)) return;
  local -= grabOffset_;
  const Rect r = track->rect();
  const int a = axis();
  const float length = a == 0 ? r.width : r.height;
  if (length <= 0) return;
  // On a track 200 long with xMin -100, local.x 50 gives 150 / 200 = 0.75, which becomes 0.25 when
  // reversed.
  float t = a == 0 ? (local.x - r.xMin()) / length : (local.y - r.yMin()) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Cleared first, or the offset of an earlier grab would shift a press elsewhere on the track.
  grabOffset_ = {};
  // Pressing the handle keeps it under the finger where it was grabbed; elsewhere it jumps there.
  if (RectTransform* handle = handleRect.Get();
      handle != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position)) {
    Vec2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, local)) {
      // Grabbing the handle 6 units right of its centre stores 6, which UpdateDrag subtracts
      // later. The value does not change until the pointer moves.
      grabOffset_ = local - handle->rect().center();
    }
    return;
  }
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Checked on each event, so a slider that is disabled in mid-drag stops following the pointer.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

}  // namespace engine

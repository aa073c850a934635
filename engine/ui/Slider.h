#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle, set by pressing or
// dragging along the slider. With wholeNumbers the value snaps to integers.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public ComponentT<Slider, Selectable>, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& other);

  /// Stretched from the start to the value (its anchors are set).
  Ref<RectTransform> fillRect;
  /// Placed at the value (its anchors are set); dragging it keeps the grab offset.
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  /// Sets the value from the pointer's position along the slider's track.
  void UpdateDrag(const PointerEventData& eventData);
  RectTransform* Track() const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vec2 grabOffset_;
};

}  // namespace engine

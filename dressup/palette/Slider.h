#pragma once
// The palette's vertical bars: each has a handle the player drags or jumps by a tap, and its value
// (0 at the bottom, 1 at the top of the bar's collider) is sent to the colour setter on every move.

#include <memory>

#include "engine/input/PointerEvents.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// Marks the handle of a slider.
class SliderHandle : public engine::ComponentT<SliderHandle, EntityBehaviour> {};

class Slider : public EntityBehaviour, public engine::IPointerClickHandler {
 public:
  Slider() = default;
  Slider(const Slider& other) : EntityBehaviour(other), sliderHandle(other.sliderHandle), InterpolateValue(other.InterpolateValue) {}

  engine::Ref<SliderHandle> sliderHandle;
  float InterpolateValue = 0;
  /// The camera the taps are turned into world points with (the dress-up screen's, taken when the slider
  /// is first enabled unless set).
  engine::Ref<engine::Camera> camera;

  /// Puts the handle at `value` (clamped to the bar) and sends it.
  void SetNewValueOnSlider(float value);
  /// Moves the handle by a drag step, kept on the bar, and sends the new value.
  void OnDrag(engine::Vec3 deviation);
  /// The handle's place on the bar, 0..1 (0 for a bar without height); sent on.
  float GetInterpolateValue();
  void MoveSliderHandle(float y);
  float CalculatePosY(engine::Vec3 deviation) const;
  virtual void SendValueToColorSetter() = 0;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  /// The bar's extent in world y.
  std::pair<float, float> Bar() const;
  engine::Ref<engine::BoxCollider2D> collider_;
};

class HueSlider final : public engine::ComponentT<HueSlider, Slider> {
 public:
  void SendValueToColorSetter() override;
};

class SaturationSlider final : public engine::ComponentT<SaturationSlider, Slider> {
 public:
  SaturationSlider() = default;
  SaturationSlider(const SaturationSlider& other) : ComponentT(other), spriteRend(other.spriteRend) {}
  /// The bar's gradient; its top colour follows the hue.
  engine::Ref<engine::SpriteRenderer> spriteRend;
  static constexpr const char* UpColor = "_UpColor";
  void ChangeGradient(const engine::Color& color);
  void SendValueToColorSetter() override;
  void Reflect(engine::FieldVisitor& v) override;
};

class ValueSlider final : public engine::ComponentT<ValueSlider, Slider> {
 public:
  void SendValueToColorSetter() override;
};

}  // namespace game

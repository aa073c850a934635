/*
 * Turns a handle's height on a vertical bar into a value from 0 to 1 and back. Drags and taps move
 * the handle within the collider's extent, then GetInterpolateValue reads the position back,
 * stores it in InterpolateValue and announces the change. SetNewValueOnSlider goes the other way,
 * from a value to a position. The bus event carries no number, so a colour setter has to read the
 * sliders itself.
 */
#include "dressup/palette/Slider.h"

#include <algorithm>

#include "app/root/GManager.h"
#include "dressup/palette/IColorSetter.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

void Slider::Reflect(engine::FieldVisitor& v) {
  v.Reference("sliderHandle", sliderHandle);
  v.Field("InterpolateValue", InterpolateValue);
  v.Reference("camera", camera);
}

void Slider::OnEnable() {
  if (!collider_) collider_ = gameObject().GetComponent<engine::BoxCollider2D>();
  // A failed lookup leaves the camera empty, so the next enable tries again.
  if (!camera) {
    EventBus::RaiseEvent<IScreenController>([this](IScreenController* screens) {
      try {
        camera = screens->GetCamera(ScreenNames::DressUp);
      } catch (const std::exception&) {
        // No dress-up screen: taps on the bar are ignored; drags still move the handle.
      }
    });
  }
}

std::pair<float, float> Slider::Bar() const {
  const engine::BoxCollider2D* box = collider_.Get();
  // A value may be set before OnEnable has stored the collider, and this const method cannot store
  // the one it finds.
  if (box == nullptr) box = gameObject().GetComponent<engine::BoxCollider2D>();
  if (box == nullptr) return {0.0f, 0.0f};
  const engine::Bounds bounds = box->bounds();
  return {bounds.center.y - bounds.extents.y, bounds.center.y + bounds.extents.y};
}

void Slider::SetNewValueOnSlider(float value) {
  const auto [minY, maxY] = Bar();
  if (SliderHandle* handle = sliderHandle.Get()) {
    engine::Vec3 p = handle->transform().position();
    // On a bar from -2 to 2, a value of 0.25 puts the handle at -2 + 0.25 * 4 = -1.
    p.y = minY + std::clamp(value, 0.0f, 1.0f) * (maxY - minY);
    handle->transform().SetPosition(p);
  }
  InterpolateValue = value;
  SendValueToColorSetter();
}

// More than a getter: every call also sends the change event, so a setter answering that event
// should read InterpolateValue instead of calling this again.
float Slider::GetInterpolateValue() {
  const auto [minY, maxY] = Bar();
  float value = 0;
  // Guards the division for a bar without height; a missing handle reads as 0 too.
  if (maxY != minY && sliderHandle) {
    value = std::clamp((sliderHandle->transform().position().y - minY) / (maxY - minY), 0.0f, 1.0f);
  }
  InterpolateValue = value;
  SendValueToColorSetter();
  return value;
}

float Slider::CalculatePosY(engine::Vec3 deviation) const {
  const auto [minY, maxY] = Bar();
  const float y = sliderHandle ? sliderHandle->transform().position().y + deviation.y : minY;
  // On a bar from -2 to 2, a handle at 1.8 dragged up by 0.5 stops at 2 rather than 2.3.
  return std::clamp(y, minY, maxY);
}

void Slider::MoveSliderHandle(float y) {
  if (SliderHandle* handle = sliderHandle.Get()) {
    engine::Vec3 p = handle->transform().position();
    p.y = y;
    handle->transform().SetPosition(p);
  }
}

void Slider::OnDrag(engine::Vec3 deviation) {
  MoveSliderHandle(CalculatePosY(deviation));
  GetInterpolateValue();
}

void Slider::OnPointerClick(engine::PointerEventData& eventData) {
  // A click that ends a drag must not make the handle jump.
  if (eventData.dragging) return;
  engine::Camera* view = camera.Get();
  if (view == nullptr) return;
  // The bar's own depth is used so that the tap becomes a world point at the bar's distance from
  // the camera.
  const float depth = view->WorldToScreenPoint(transform().position()).z;
  const engine::Vec3 world = view->ScreenToWorldPoint(engine::Vec3{eventData.position.x, eventData.position.y, depth});
  const auto [minY, maxY] = Bar();
  MoveSliderHandle(std::clamp(world.y, minY, maxY));
  GetInterpolateValue();
}

void HueSlider::SendValueToColorSetter() {
  EventBus::RaiseEvent<IColorSetter>([](IColorSetter* setter) { setter->OnValueSliderChanged(); });
  // Sent as a second round, after the setters have been told of the new hue value.
  EventBus::RaiseEvent<IColorSetter>([](IColorSetter* setter) { setter->ChangeSaturationGradient(); });
}

void SaturationSlider::SendValueToColorSetter() {
  EventBus::RaiseEvent<IColorSetter>([](IColorSetter* setter) { setter->OnValueSliderChanged(); });
}

void SaturationSlider::Reflect(engine::FieldVisitor& v) {
  Slider::Reflect(v);
  v.Reference("spriteRend", spriteRend);
}

void SaturationSlider::ChangeGradient(const engine::Color& color) {
  if (engine::SpriteRenderer* bar = spriteRend.Get()) {
    bar->material.gradient = engine::GradientDirection::TopToBottom;
    bar->material.gradientFrom = color;
  }
}

void ValueSlider::SendValueToColorSetter() {
  EventBus::RaiseEvent<IColorSetter>([](IColorSetter* setter) { setter->OnValueSliderChanged(); });
}

}  // namespace game

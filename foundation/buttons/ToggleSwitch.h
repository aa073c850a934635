#pragma once
// An animated on/off switch over a UI toggle: the handle slides to the other side and both images
// take the colours of the new state; the toggle ignores taps until the slide is over.

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class ToggleSwitch : public engine::ComponentT<ToggleSwitch, EntityBehaviour> {
 public:
  ToggleSwitch() = default;
  ToggleSwitch(const ToggleSwitch& other)
      : engine::ComponentT<ToggleSwitch, EntityBehaviour>(other),
        handleRect(other.handleRect),
        backgroundActiveColor(other.backgroundActiveColor),
        handleActiveColor(other.handleActiveColor),
        backgroundImage(other.backgroundImage),
        handleImage(other.handleImage) {}

  engine::Ref<engine::RectTransform> handleRect;
  engine::Color backgroundActiveColor = engine::Color::White();
  engine::Color handleActiveColor{1, 1, 1, 1};
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> handleImage;
  engine::UiEvent<bool> OnToggled;

  /// Also the listener of the toggle's value changes.
  void Toggle(bool isOn);
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("handleRect", handleRect);
    v.Reference("backgroundImage", backgroundImage);
    v.Reference("handleImage", handleImage);
  }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Toggle> toggle;
  engine::Vec2 handlePosition;
  engine::Color defaultHandleColor = engine::Color::White();
  engine::Color defaultBackgroundColor = engine::Color::White();
};

}  // namespace game

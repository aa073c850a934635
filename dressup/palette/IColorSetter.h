#pragma once
// What the palette's sliders tell on the bus, and the palette's close button.

#include "app/state/ColorInHVS.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

/// Turns the three slider values into a colour.
class IColorSetter : public virtual IGlobalSubscriber {
 public:
  virtual GameEvent<engine::Color>& ColorChanged() = 0;
  /// A slider moved: the colour of the three values is told.
  virtual void OnValueSliderChanged() = 0;
  /// The hue moved: the saturation bar's gradient follows it.
  virtual void ChangeSaturationGradient() = 0;
  /// Puts the three handles where the colour is.
  virtual void SetSliderColor(const ColorInHVS& color) = 0;
};
GAME_BUS_INTERFACE(IColorSetter);

/// The palette as its close button reaches it.
class IPaletteCloseListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnBtnClosePaletteClick() = 0;
};
GAME_BUS_INTERFACE(IPaletteCloseListener);

}  // namespace game

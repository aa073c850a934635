#pragma once
// The colour palette: two panels sliding in from the screen edges with the hue, saturation and value bars,
// the close button and one numbered button per colour part. Moving a handle recolours the part being
// edited of the worn item (or of the shown pet); the dress-up screen turns the reported colour into the
// change.

#include <memory>
#include <vector>

#include "dressup/input/ISenderEventsDragHandler.h"
#include "dressup/palette/IColorSetter.h"
#include "dressup/palette/PaletteParts.h"
#include "dressup/palette/Slider.h"
#include "dressup/screen/DressUpPanelParts.h"

namespace game {

/// Scene references of the palette (designer data).
struct SlidersControllerData {
  engine::Ref<LeftSlidersWithCloseAndColorButtons> leftSlidersWithCloseAndColorAndColorButtons;
  engine::Ref<RightSliders> rightSliders;
  engine::Ref<ChoseColorNumberButtons> choseColorNumberButtons;
};

/// Hands the router the handle of the slider being dragged and moves it.
class SliderMover final : public ISliderMover {
 public:
  void SetEntity(EntityBehaviour* slider, EntityBehaviour*& movingEntity) override;
  void OnBeginDrag(engine::Vec3) override {}
  void OnDrag(engine::Vec3 deviation) override;
  void OnEndDrag(engine::Vec3) override {}
  Slider* LastSlider() const { return _lastHueSlider.Get(); }

 private:
  engine::Ref<Slider> _lastHueSlider;
};

/// The colour of the three sliders: hue and value run top to bottom (a handle at the top is hue 0 and
/// black), saturation bottom to top.
class ColorSetter final : public IColorSetter {
 public:
  ColorSetter(engine::Ref<HueSlider> hue, engine::Ref<ValueSlider> value, engine::Ref<SaturationSlider> saturation)
      : _hueSlider(std::move(hue)), _valueSlider(std::move(value)), _saturationSlider(std::move(saturation)) {}
  GameEvent<engine::Color>& ColorChanged() override { return colorChanged_; }
  void OnValueSliderChanged() override;
  void ChangeSaturationGradient() override;
  void SetSliderColor(const ColorInHVS& color) override;

 private:
  engine::Ref<HueSlider> _hueSlider;
  engine::Ref<ValueSlider> _valueSlider;
  engine::Ref<SaturationSlider> _saturationSlider;
  GameEvent<engine::Color> colorChanged_;
};

class PaletteController final : public IPaletteController, public IPaletteCloseListener {
 public:
  explicit PaletteController(SlidersControllerData data);
  ~PaletteController() override;

  void OpenPalette(const std::vector<ColorInHVS>& colors) override;
  void HidePalette(bool withSound) override;
  void OnBtnClosePaletteClick() override;
  void SubscribeComponent() override;
  void UnsubscribeComponent() override;

  int CurrentColorIndex() const { return currentColorIndex; }
  const std::vector<ColorInHVS>& CurrentColors() const { return currentColors; }
  const std::vector<ChoseColorNumberButtons*> ColorButtons() const;
  bool IsShown() const;
  SliderMover& Mover() { return *sliderMover; }
  ColorSetter& Setter() { return *colorSetter; }

  /// Grows or shrinks the row of part buttons; throws std::out_of_range "Palettes count wrong" for more
  /// parts than places (nothing changed then).
  void SetColorNumberButtons(int count);

 private:
  void ApplyCurrentColor(int index);
  void OnColorNumberButtonClicked(int index);
  void OnColorChanged(const engine::Color& color);
  void ShowSliders(bool withSound);
  void HideSliders(bool withSound);

  SlidersControllerData data;
  struct CreatedButton {
    engine::Ref<ChoseColorNumberButtons> button;
    int handler = 0;
  };
  std::vector<CreatedButton> createdColorButtons;
  std::unique_ptr<SliderMover> sliderMover = std::make_unique<SliderMover>();
  std::unique_ptr<ColorSetter> colorSetter;
  int currentColorIndex = 0;
  std::vector<ColorInHVS> currentColors;
  int setterHandler_ = 0;
  bool subscribed_ = false;
};

}  // namespace game

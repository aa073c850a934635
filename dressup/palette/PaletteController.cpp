/*
 * Links the slider handles, the colour they make and the numbered part buttons. A drag moves the
 * slider that SliderMover remembered; ColorSetter turns the three slider values into a colour, and
 * PaletteController stores it for the part being edited and reports it. The other way round,
 * opening the palette or clicking a part button puts the handles where the stored colour is. Both
 * directions share currentColorIndex and currentColors, and colours are reported only between
 * SubscribeComponent and UnsubscribeComponent.
 */
#include "dressup/palette/PaletteController.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CollectionHelpers.h"

namespace game {

void SliderMover::SetEntity(EntityBehaviour* slider, EntityBehaviour*& movingEntity) {
  movingEntity = nullptr;
  // An entity that is not a Slider gets a null answer and leaves the remembered slider as it was.
  auto* bar = dynamic_cast<Slider*>(slider);
  if (bar == nullptr) return;
  _lastHueSlider = bar;
  movingEntity = bar->sliderHandle.Get();
}

void SliderMover::OnDrag(engine::Vec3 deviation) {
  if (Slider* bar = _lastHueSlider.Get()) bar->OnDrag(deviation);
}

void ColorSetter::OnValueSliderChanged() {
  if (!_hueSlider || !_valueSlider || !_saturationSlider) return;
  // Hue and value are inverted, saturation is not: slider values of 0.25, 0.1 and 0.8 for hue,
  // value and saturation give H 0.75, V 0.9 and S 0.8. SetSliderColor does the reverse, so the two
  // must be changed together.
  const ColorInHVS hsv(1 - _hueSlider->InterpolateValue, 1 - _valueSlider->InterpolateValue, _saturationSlider->InterpolateValue);
  colorChanged_.Invoke(hsv.GetColorInRGB());
}

void ColorSetter::ChangeSaturationGradient() {
  if (!_hueSlider || !_saturationSlider) return;
  // Value and saturation are fixed at 1, so the gradient depends on the hue alone and does not
  // darken with the chosen value.
  _saturationSlider->ChangeGradient(ColorInHVS(1 - _hueSlider->InterpolateValue, 1, 1).GetColorInRGB());
}

void ColorSetter::SetSliderColor(const ColorInHVS& given) {
  const ColorInHVS color = given;
  if (HueSlider* hue = _hueSlider.Get()) hue->SetNewValueOnSlider(1 - color.H);
  if (SaturationSlider* saturation = _saturationSlider.Get()) saturation->SetNewValueOnSlider(color.S);
  if (ValueSlider* value = _valueSlider.Get()) value->SetNewValueOnSlider(1 - color.V);
}

PaletteController::PaletteController(SlidersControllerData controllerData) : data(std::move(controllerData)) {
  engine::Ref<HueSlider> hue;
  engine::Ref<SaturationSlider> saturation;
  engine::Ref<ValueSlider> value;
  if (LeftSlidersWithCloseAndColorButtons* left = data.leftSlidersWithCloseAndColorAndColorButtons.Get()) hue = left->hueSlider;
  if (RightSliders* right = data.rightSliders.Get()) {
    saturation = right->saturationSlider;
    value = right->valueSlider;
  }
  // Built even when a panel is absent: the references are then empty, and ColorSetter checks them
  // before use, so the rest of the class can use colorSetter without a null test.
  colorSetter = std::make_unique<ColorSetter>(hue, value, saturation);
}

PaletteController::~PaletteController() {
  // The bus holds pointers to this object and its two helpers, so they have to be taken off before
  // the members are destroyed.
  if (subscribed_) UnsubscribeComponent();
}

void PaletteController::SubscribeComponent() {
  EventBus::Subscribe(static_cast<IPaletteCloseListener*>(this));
  EventBus::Subscribe(sliderMover.get());
  EventBus::Subscribe(colorSetter.get());
  // The returned id is what UnsubscribeComponent needs to remove this handler, which captures
  // this.
  setterHandler_ = colorSetter->ColorChanged().Add([this](const engine::Color& color) { OnColorChanged(color); });
  subscribed_ = true;
}

void PaletteController::UnsubscribeComponent() {
  EventBus::Unsubscribe(static_cast<IPaletteCloseListener*>(this));
  EventBus::Unsubscribe(sliderMover.get());
  EventBus::Unsubscribe(colorSetter.get());
  colorSetter->ColorChanged().Remove(setterHandler_);
  subscribed_ = false;
}

const std::vector<ChoseColorNumberButtons*> PaletteController::ColorButtons() const {
  std::vector<ChoseColorNumberButtons*> buttons;
  // Buttons that no longer exist are skipped, so a position in the result can be lower than the
  // part's index.
  for (const auto& b : createdColorButtons)
    if (b.button) buttons.push_back(b.button.Get());
  return buttons;
}

bool PaletteController::IsShown() const {
  const auto* left = data.leftSlidersWithCloseAndColorAndColorButtons.Get();
  return left != nullptr && left->IsShown();
}

void PaletteController::OpenPalette(const std::vector<ColorInHVS>& colors) {
  // An item without colours is never offered the palette; a list that comes empty anyway opens nothing
  // rather than editing a part that does not exist.
  if (colors.empty()) return;
  currentColors = colors;
  // A single colour leaves nothing to choose, so it gets no buttons, while three colours get
  // three. The list is stored beforehand because this call ends by applying its first colour.
  SetColorNumberButtons(colors.size() == 1 ? 0 : static_cast<int>(colors.size()));
  ShowSliders(true);
}

void PaletteController::SetColorNumberButtons(int count) {
  LeftSlidersWithCloseAndColorButtons* left = data.leftSlidersWithCloseAndColorAndColorButtons.Get();
  const int places = left != nullptr ? static_cast<int>(left->buttonNumbersPos.size()) : 0;
  // Without the left panel there are 0 places, so a count above 0 stops here and the loop below
  // can use left without a check.
  if (count < 0 || count > places) {
    throw std::out_of_range("Palettes count wrong (parameter 'count', actual value " + std::to_string(count) + ")");
  }
  // Shrinks from the end: going from 4 buttons to 2 removes indexes 3 and 2, and the rest keep the
  // index they were given in Init.
  while (static_cast<int>(createdColorButtons.size()) > count) {
    CreatedButton last = createdColorButtons.back();
    createdColorButtons.pop_back();
    if (ChoseColorNumberButtons* b = last.button.Get()) {
      b->ButtonClicked.Remove(last.handler);
      b->gameObject().scene().Destroy(b->gameObject());
    }
  }
  ChoseColorNumberButtons* prefab = data.choseColorNumberButtons.Get();
  // Existing buttons are reused: with 2 present and a count of 4, only indexes 2 and 3 are
  // created.
  for (int i = static_cast<int>(createdColorButtons.size()); i < count; ++i) {
    if (prefab == nullptr) throw std::logic_error("PaletteController: no part button template");
    engine::GameObject* place = left->buttonNumbersPos[static_cast<size_t>(i)].Get();
    ChoseColorNumberButtons& b = EntityCreator::CreateEntity(*prefab, place != nullptr ? &place->transform() : nullptr);
    b.transform().SetLocalPosition({0, 0, 0});
    b.gameObject().SetActive(true);
    b.Init(i);
    const int handler = b.ButtonClicked.Add([this](int index) { OnColorNumberButtonClicked(index); });
    createdColorButtons.push_back({&b, handler});
  }
  if (!createdColorButtons.empty()) {
    for (size_t i = 0; i < createdColorButtons.size(); ++i) {
      ChoseColorNumberButtons* b = createdColorButtons[i].button.Get();
      if (b == nullptr) continue;
      if (i == 0) b->ClickWithoutSound();
      else b->ToDefaultState();
    }
  }
  // Runs for an empty row too, so an item with one colour still sets the handles.
  ApplyCurrentColor(0);
}

void PaletteController::ApplyCurrentColor(int index) {
  // Has to be set before the handles move, because OnColorChanged writes the resulting colours to
  // this index.
  currentColorIndex = index;
  // A copy: each slider's move writes the colour it makes back into the list while the others still move.
  if (index >= 0 && static_cast<size_t>(index) < currentColors.size()) {
    const ColorInHVS colour = currentColors[static_cast<size_t>(index)];
    colorSetter->SetSliderColor(colour);
  }
}

void PaletteController::OnColorNumberButtonClicked(int index) {
  ApplyCurrentColor(index);
  for (size_t i = 0; i < createdColorButtons.size(); ++i) {
    ChoseColorNumberButtons* b = createdColorButtons[i].button.Get();
    if (b == nullptr) continue;
    if (static_cast<int>(i) == index) b->ClickWithoutSound();
    else b->ToDefaultState();
  }
}

void PaletteController::OnColorChanged(const engine::Color& color) {
  // The check matters while the list is still empty, before the palette is first opened; the
  // colour is reported even then.
  if (currentColorIndex >= 0 && static_cast<size_t>(currentColorIndex) < currentColors.size()) {
    currentColors[static_cast<size_t>(currentColorIndex)] = ColorInHVS(color);
  }
  // Listeners count parts from 1, so index 0 is reported as 1.
  ColorChanged.Invoke(currentColorIndex + 1, color);
}

void PaletteController::ShowSliders(bool withSound) {
  bool moved = false;
  // The call stands left of the "or", so each panel is told to move whatever the other answered.
  // The sound plays once for both, and not at all if neither moved.
  if (auto* left = data.leftSlidersWithCloseAndColorAndColorButtons.Get()) moved = left->ShowComponents() || moved;
  if (auto* right = data.rightSliders.Get()) moved = right->ShowComponents() || moved;
  if (moved && withSound) EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::swing); });
}

void PaletteController::HideSliders(bool withSound) {
  bool moved = false;
  // Keeps the same order as ShowSliders: with moved first, a left panel that moved would stop the
  // right one from being hidden.
  if (auto* left = data.leftSlidersWithCloseAndColorAndColorButtons.Get()) moved = left->HideComponents() || moved;
  if (auto* right = data.rightSliders.Get()) moved = right->HideComponents() || moved;
  if (moved && withSound) EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::swing); });
}

void PaletteController::HidePalette(bool withSound) { HideSliders(withSound); }

void PaletteController::OnBtnClosePaletteClick() { HideSliders(true); }

}  // namespace game

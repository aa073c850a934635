/*
 * Checks the colour palette end to end in an engine without rendering: two sliding panels, three
 * slider bars and numbered buttons for the parts of an item. The fixture builds the panels and a
 * button template by hand, subscribes the palette to the bus and records its colour reports and
 * sounds. Opening the palette with a list of colours sets the handles and reports the first part.
 * After that, dragging a handle changes the current part's colour, and a part button switches to
 * another part.
 */
#include "dressup/palette/PaletteController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "tests/support/RecordingAudio.h"

namespace game {
namespace {

class PaletteControllerTest : public ::testing::Test {
 protected:
  // The scene objects come first, then the data that points at them, then the palette built from
  // that data. The bus is emptied at the start so that listeners of earlier tests hear nothing.
  PaletteControllerTest() {
    EventBus::ResetForTests();
    engine::Scene& scene = engine.scene();
    // Makes a named object, placed under a parent when one is given. Parents matter for the
    // panels, whose content moves between a hide point and a show point.
    auto object = [&scene](const char* name, engine::GameObject* parent = nullptr) -> engine::GameObject& {
      return scene.CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    };
    // Each bar is 4 units tall around y = 0: its value runs from y = -2 to y = 2.
    auto bar = [&](auto& slider, engine::GameObject& host) {
      host.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 4});
      slider.sliderHandle = &object("Handle", &host).AddComponent<SliderHandle>();
    };
    engine::GameObject& left = object("Left");
    auto& leftPanel = left.AddComponent<LeftSlidersWithCloseAndColorButtons>();
    leftPanel.hidePoint = &object("LeftHide");
    leftPanel.showPoint = &object("LeftShow");
    // The content starts under the hide point, so the palette begins hidden; the right panel is
    // built the same way.
    leftPanel.data = &object("LeftData", leftPanel.hidePoint.Get());
    engine::GameObject& hueObject = object("Hue", leftPanel.data.Get());
    auto& hue = hueObject.AddComponent<HueSlider>();
    bar(hue, hueObject);
    leftPanel.hueSlider = &hue;
    // These are the spots for the part buttons, so their number is also the largest number of
    // parts the palette accepts.
    for (int i = 0; i < 4; ++i)
      leftPanel.buttonNumbersPos.emplace_back(&object("Place", leftPanel.data.Get()));
    engine::GameObject& right = object("Right");
    auto& rightPanel = right.AddComponent<RightSliders>();
    rightPanel.hidePoint = &object("RightHide");
    rightPanel.showPoint = &object("RightShow");
    rightPanel.data = &object("RightData", rightPanel.hidePoint.Get());
    engine::GameObject& saturationObject = object("Saturation", rightPanel.data.Get());
    auto& saturation = saturationObject.AddComponent<SaturationSlider>();
    bar(saturation, saturationObject);
    saturation.spriteRend = &saturationObject.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& valueObject = object("Value", rightPanel.data.Get());
    auto& value = valueObject.AddComponent<ValueSlider>();
    bar(value, valueObject);
    rightPanel.saturationSlider = &saturation;
    rightPanel.valueSlider = &value;
    engine::GameObject& buttonTemplate = object("PartButton");
    // The template stays inactive, since it serves as the pattern for the row's buttons and is not
    // one of them.
    buttonTemplate.SetActive(false);
    auto& partButton = buttonTemplate.AddComponent<ChoseColorNumberButtons>();
    partButton.SpriteRenderer = &buttonTemplate.AddComponent<engine::SpriteRenderer>();
    partButton.activeSprite = std::make_shared<engine::Sprite>();
    partButton.defaultSprite = std::make_shared<engine::Sprite>();
    partButton.numberLabel = &object("Number", &buttonTemplate).AddComponent<engine::SpriteRenderer>();
    // Separate sprite objects, one per number, so that comparing pointers shows which number a
    // button displays.
    for (int i = 0; i < 4; ++i) partButton.numberSprites.push_back(std::make_shared<engine::Sprite>());
    partButton._textActiveColor = engine::Color::White();
    partButton._textDefaultColor = engine::Color::Black();
    data = {&leftPanel, &rightPanel, &partButton};
    palette = std::make_unique<PaletteController>(data);
    palette->SubscribeComponent();
    // Keeps each report in order: the part number, counted from 1, and the resulting colour.
    palette->ColorChanged.Add([this](int part, engine::Color c) { changes.emplace_back(part, c); });
    EventBus::Subscribe(&sounds);
  }
  ~PaletteControllerTest() override {
    // The palette is destroyed while the bus listeners and the scene are still there; the engine
    // is a member and outlives this body.
    palette.reset();
    EventBus::ResetForTests();
  }
  // Turns a handle's height back into a slider value: y = -2 gives 0, y = 1 gives 0.75 and y = 2
  // gives 1.
  float HandleValue(const Slider& s) const { return (s.sliderHandle->transform().position().y + 2) / 4; }

  // Declared first so that the scene exists before the constructor body uses it and goes away
  // after the palette. Rendering is switched off.
  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  SlidersControllerData data;
  std::unique_ptr<PaletteController> palette;
  std::vector<std::pair<int, engine::Color>> changes;
  testing::RecordingAudio sounds;
};

TEST_F(PaletteControllerTest, OpeningPutsTheHandlesWhereTheColourIsAndReportsPartOneThrice) {
  const ColorInHVS colour(0.25f, 0.8f, 0.5f);  // hue, value, saturation
  palette->OpenPalette({colour});
  // Hue and value run downwards: a hue of 0.25 sits at 1 - 0.25 = 0.75, and a value of 0.8 at 0.2.
  // Saturation runs upwards, which the 0.5 used here cannot show.
  EXPECT_NEAR(HandleValue(*data.leftSlidersWithCloseAndColorAndColorButtons->hueSlider), 0.75f, 1e-5);
  EXPECT_NEAR(HandleValue(*data.rightSliders->saturationSlider), 0.5f, 1e-5);
  EXPECT_NEAR(HandleValue(*data.rightSliders->valueSlider), 0.2f, 1e-5);
  // Opening leads to three reports, all for part 1. Only the last is compared with the full
  // colour, so nothing is promised about the first two.
  ASSERT_EQ(changes.size(), 3u);
  for (const auto& [part, c] : changes) EXPECT_EQ(part, 1);
  const engine::Color expected = colour.GetColorInRGB();
  EXPECT_NEAR(changes.back().second.r, expected.r, 1e-5);
  EXPECT_NEAR(changes.back().second.g, expected.g, 1e-5);
  EXPECT_NEAR(changes.back().second.b, expected.b, 1e-5);
  EXPECT_TRUE(palette->ColorButtons().empty()) << "one part shows no part buttons";
  EXPECT_EQ(sounds.heard, (std::vector<SoundName>{SoundName::swing}));
  EXPECT_TRUE(palette->IsShown());
  // The hue also tints the saturation bar's top.
  const engine::Color top = data.rightSliders->saturationSlider->spriteRend->material.gradientFrom;
  // The same hue at full value and saturation, which is what the top of the saturation bar must
  // show.
  const engine::Color pure = ColorInHVS(0.25f, 1, 1).GetColorInRGB();
  EXPECT_NEAR(top.r, pure.r, 1e-5);
  EXPECT_NEAR(top.g, pure.g, 1e-5);
}

TEST_F(PaletteControllerTest, SeveralPartsShowNumberedButtonsWithTheFirstActive) {
  // Three parts fit into the four places. The buttons count from 0, unlike the part numbers in the
  // reports.
  palette->OpenPalette({ColorInHVS(0.1f, 1, 1), ColorInHVS(0.6f, 0.5f, 0.5f), ColorInHVS(0, 0, 0)});
  auto buttons = palette->ColorButtons();
  ASSERT_EQ(buttons.size(), 3u);
  const ChoseColorNumberButtons& templ = *data.choseColorNumberButtons.Get();
  for (int i = 0; i < 3; ++i) {
    const ChoseColorNumberButtons& b = *buttons[static_cast<size_t>(i)];
    EXPECT_EQ(b.ColorIndex(), i);
    // Each button's own number, in the active colour on the active button only.
    ASSERT_NE(b.numberLabel.Get(), nullptr);
    // Each button needs a label of its own: with the template's label shared, setting one number
    // would change them all.
    EXPECT_NE(b.numberLabel.Get(), templ.numberLabel.Get());
    EXPECT_EQ(b.numberLabel.Get()->sprite, templ.numberSprites[static_cast<size_t>(i)]);
    EXPECT_EQ(b.numberLabel.Get()->color, i == 0 ? engine::Color::White() : engine::Color::Black());
  }
  EXPECT_TRUE(buttons[0]->IsActiveNow());
  EXPECT_FALSE(buttons[1]->IsActiveNow());
  // Fewer parts next time: the row shrinks and part 1 is active again.
  palette->OpenPalette({ColorInHVS(0.1f, 1, 1), ColorInHVS(0.6f, 0.5f, 0.5f)});
  // The row is fetched again, because `buttons` still describes the earlier one.
  EXPECT_EQ(palette->ColorButtons().size(), 2u);
  EXPECT_EQ(palette->CurrentColorIndex(), 0);
}

TEST_F(PaletteControllerTest, MorePartsThanPlacesIsRefusedAndNothingChanges) {
  palette->OpenPalette({ColorInHVS(0.1f, 1, 1), ColorInHVS(0.2f, 1, 1)});
  std::vector<ColorInHVS> five(5, ColorInHVS(0.5f, 0.5f, 0.5f));
  sounds.heard.clear();
  // Hidden first, so that the check after the throw shows the refused call did not open the
  // palette. The two buttons of the earlier row stay as they were.
  palette->HidePalette(false);
  EXPECT_THROW(palette->OpenPalette(five), std::out_of_range);
  EXPECT_EQ(palette->ColorButtons().size(), 2u);
  EXPECT_FALSE(palette->IsShown());
}

TEST_F(PaletteControllerTest, APartButtonAppliesItsColourAndTheActiveOneDoesNothing) {
  const ColorInHVS second(0.6f, 0.5f, 0.25f);
  palette->OpenPalette({ColorInHVS(0.1f, 1, 1), second});
  auto buttons = palette->ColorButtons();
  changes.clear();
  engine::PointerEventData tap;
  buttons[0]->OnPointerClick(tap);
  // The condition is never true, so the engine runs to its limit. This gives a delayed reaction
  // time to show before the absence of one is checked.
  engine.RunUntil([] { return false; }, 30);
  EXPECT_TRUE(changes.empty()) << "the active part again";
  EXPECT_EQ(palette->CurrentColorIndex(), 0);
  buttons[1]->OnPointerClick(tap);
  // Waits for the switch, as it need not be complete when the click call returns.
  engine.RunUntil([&] { return palette->CurrentColorIndex() == 1; }, 30);
  EXPECT_EQ(palette->CurrentColorIndex(), 1);
  EXPECT_TRUE(buttons[1]->IsActiveNow());
  EXPECT_FALSE(buttons[0]->IsActiveNow());
  EXPECT_EQ(buttons[1]->numberLabel.Get()->color, engine::Color::White());
  EXPECT_EQ(buttons[0]->numberLabel.Get()->color, engine::Color::Black());
  // Switching reports three times, as opening does. Index 1 is reported as part 2, and the
  // saturation of 0.25, the third constructor argument, puts its handle at 0.25.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes.back().first, 2);
  EXPECT_NEAR(HandleValue(*data.rightSliders->saturationSlider), 0.25f, 1e-5);
}

TEST_F(PaletteControllerTest, DraggingAHandleStopsAtTheBarsEndsAndRecoloursThePart) {
  palette->OpenPalette({ColorInHVS(0.5f, 0.5f, 0.5f)});
  SliderMover& mover = palette->Mover();
  EntityBehaviour* moving = nullptr;
  ValueSlider* value = data.rightSliders->valueSlider.Get();
  // The slider is what gets touched, but its handle is what moves, so the mover answers with the
  // handle.
  mover.SetEntity(value, moving);
  EXPECT_EQ(moving, value->sliderHandle.Get());
  changes.clear();
  // Ten units is far more than the bar's height of 4, so the handle stops at y = 2. One slider
  // moved, so there is a single report, unlike the three on opening.
  mover.OnDrag({0, 10, 0});
  EXPECT_NEAR(HandleValue(*value), 1.0f, 1e-5);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, (engine::Color{0, 0, 0, 1}))
      << "a handle at the top of the value bar is black";
  // From y = 2 the drag would end at -8 but stops at -2. The handle then stands at 0, which on
  // this downward scale is a full value of 1.
  mover.OnDrag({0, -10, 0});
  EXPECT_NEAR(HandleValue(*value), 0.0f, 1e-5);
  EXPECT_NEAR(palette->CurrentColors()[0].V, 1.0f, 1e-5);

  EntityBehaviour* none = nullptr;
  // The panel is an entity but has no handle to move, so the output stays null.
  mover.SetEntity(data.leftSlidersWithCloseAndColorAndColorButtons.Get(), none);
  EXPECT_EQ(none, nullptr) << "not a slider";
}

TEST_F(PaletteControllerTest, HidingAHiddenPaletteIsSilentAndTheCloseButtonSwingsOnce) {
  palette->HidePalette(true);
  EXPECT_TRUE(sounds.heard.empty());
  palette->OpenPalette({ColorInHVS(0.5f, 0.5f, 0.5f)});
  // Drops the swing that opening made, so the one expected below can come only from closing.
  sounds.heard.clear();
  // Sent over the bus, as the palette listens there for the close button; the test does not call
  // it directly.
  EventBus::RaiseEvent<IPaletteCloseListener>([](IPaletteCloseListener* p) { p->OnBtnClosePaletteClick(); });
  EXPECT_EQ(sounds.heard, (std::vector<SoundName>{SoundName::swing}));
  EXPECT_FALSE(palette->IsShown());
  // The panel slides home from where it was shown over half a second.
  EXPECT_EQ(data.rightSliders->data->transform().parent(), &data.rightSliders->hidePoint->transform());
}

// There is no first part to show, so the call returns without opening the panels or reporting a
// colour, and it does not throw.
TEST_F(PaletteControllerTest, AnEmptyColourListOpensNothing) {
  palette->OpenPalette({});
  EXPECT_FALSE(palette->IsShown());
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace game

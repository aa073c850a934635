/*
 * Checks buttons, sliders, dropdowns and toggles, first by calling their pointer handlers directly
 * and then through the event system. For the direct tests a small helper raycasts a point in the
 * scene, takes the topmost hit and sends down, up and click to the nearest object that handles
 * each. Tests build controls from plain rectangles and images, listen to their change events and
 * compare both the state and the order of the notifications. The last group makes an event system
 * current around the fixture and feeds it raw pointer input.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using Controls = UiFixture;

// What the event system does for a tap on the topmost hit: down, up and click on the nearest handler.
template <class Handler>
Handler* Find(GameObject& hit) {
  // The walk starts at the hit object itself, so its own component wins over a parent's. A null
  // result means that neither it nor any ancestor has one.
  for (Transform* t = &hit.transform(); t != nullptr; t = t->parent()) {
    if (auto* h = t->gameObject().GetComponent<Handler>()) return h;
  }
  return nullptr;
}

// Each of the three handlers is looked up on its own, so they may sit on different objects. Tap
// returns true when some graphic was hit, even if nothing handles it, and the scene must outlive
// the helper.
class Tapper {
 public:
  explicit Tapper(Scene& scene) : scene_(scene) {}
  bool Tap(Vec2 at) {
    PointerEventData e;
    // Press and current position are the same, so this stands for a tap without movement.
    e.position = e.pressPosition = at;
    auto hits = GraphicRaycaster::RaycastAll(scene_, e);
    if (hits.empty()) return false;
    GameObject& hit = *hits.front().gameObject;
    if (auto* down = Find<IPointerDownHandler>(hit)) down->OnPointerDown(e);
    if (auto* up = Find<IPointerUpHandler>(hit)) up->OnPointerUp(e);
    if (auto* click = Find<IPointerClickHandler>(hit)) click->OnPointerClick(e);
    return true;
  }

 private:
  Scene& scene_;
};

TEST_F(Controls, ButtonClicksOnlyWhileInteractableAndTintsItsTarget) {
  Image& background = AddImage("button", {0, 0, 100, 50}, Color::White());
  Button& button = background.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Tapper tapper(scene);
  ASSERT_TRUE(tapper.Tap({50, 25}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.targetGraphic.Get(), &background) << "the image beside it by default";

  button.SetInteractable(false);
  tapper.Tap({50, 25});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(background.tint(), button.colors.disabledColor);

  button.SetInteractable(true);
  // The button's own flag is on again here, so it is the group alone that stops the click.
  auto& group = background.gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  tapper.Tap({50, 25});
  EXPECT_EQ(clicks, 1) << "a canvas group that is not interactable";
  group.interactable = true;

  PointerEventData e;
  // Sent straight to the button, because Tap would release at once and leave no chance to read the
  // pressed tint.
  button.OnPointerDown(e);
  EXPECT_EQ(background.tint(), button.colors.pressedColor);
  button.OnPointerUp(e);
  EXPECT_EQ(background.tint(), button.colors.normalColor);
  EXPECT_EQ(background.color, Color::White()) << "transitions never overwrite the colour";
}

TEST_F(Controls, ChildGraphicHitsReachTheButtonAbove) {
  Image& background = AddImage("button", {0, 0, 100, 50}, Color::White());
  Button& button = background.gameObject().AddComponent<Button>();
  AddImage("icon", {10, 10, 20, 20}, Color::Red(), &background.rectTransform());
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The point lies on the icon, which has no handlers, so the search climbs to its parent, the
  // button.
  Tapper(scene).Tap({20, 20});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, SliderTakesItsValueFromTheDragPositionAndSnapsToWholeNumbers) {
  // A 100-unit track from x = 50 to 150, with a fill and a handle.
  Image& track = AddImage("slider", {50, 0, 100, 20}, Color::White());
  Slider& slider = track.gameObject().AddComponent<Slider>();
  RectTransform& fillArea = AddRect("fill area", {0, 0, 100, 20}, &track.rectTransform());
  Image& fill = AddImage("fill", {0, 0, 0, 0}, Color::Green(), &fillArea);
  // Nothing is added to the fill's size, so at value 4 of 10 its width is exactly 40 of the
  // 100-unit fill area.
  fill.rectTransform().SetSizeDelta({0, 0});
  slider.fillRect = &fill.rectTransform();
  slider.SetMinValue(0);
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  struct Case {
    float x;
    float expected;
  };
  // The value is (x - 50) / 100 * 10, rounded: 113 gives 6.3 and so 6, 117 gives 6.7 and so 7.
  // Positions past either end of the track, 400 and 0, are clamped to 10 and 0.
  const Case cases[] = {{50, 0}, {100, 5}, {113, 6}, {117, 7}, {150, 10}, {400, 10}, {0, 0}};
  PointerEventData e;
  e.position = {100, 10};
  // The press already sets 5, the first entry in the list of changes. Dragging from 150 to 400
  // adds none, as the value stays 10.
  slider.OnPointerDown(e);
  for (const Case& c : cases) {
    e.position = {c.x, 10};
    slider.OnDrag(e);
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << "at x " << c.x;
  }
  EXPECT_EQ(seen, (std::vector<float>{5, 0, 5, 6, 7, 10, 0})) << "the press, then only changes";
  slider.SetValue(4);
  EXPECT_FLOAT_EQ(fill.rectTransform().width(), 40) << "the fill follows the value";

  // The silent setter still rounds to whole numbers, from 8.4 to 8.
  slider.SetValueWithoutNotify(8.4f);
  EXPECT_FLOAT_EQ(slider.value(), 8);
  EXPECT_EQ(seen.back(), 4) << "no notification";
}

TEST_F(Controls, SliderGoesTheOtherWayWhenReversedAndIgnoresDragsWhileDisabled) {
  Image& track = AddImage("slider", {0, 0, 200, 20}, Color::White());
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.direction = Slider::Direction::RightToLeft;
  PointerEventData e;
  e.position = {50, 10};
  slider.OnPointerDown(e);
  // 50 of 200 is a quarter from the left, so three quarters from the right.
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  slider.SetInteractable(false);
  // This would give 0.25 if the disabled slider still followed the drag.
  e.position = {150, 10};
  slider.OnDrag(e);
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
}

TEST_F(Controls, DropdownSetsValuesWithOrWithoutNotifyingAndChoosesFromItsList) {
  Image& box = AddImage("dropdown", {0, 150, 100, 30}, Color::White());
  Dropdown& dropdown = box.gameObject().AddComponent<Dropdown>();
  Text& caption = AddRect("caption", {0, 0, 100, 30}, &box.rectTransform()).gameObject().AddComponent<Text>();
  dropdown.captionText = &caption;
  dropdown.AddOptions({"Red", "Green", "Blue"});
  std::vector<int> seen;
  dropdown.onValueChanged.AddListener([&](int v) { seen.push_back(v); });

  dropdown.SetValueWithoutNotify(2);
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(caption.text, "Blue");
  EXPECT_TRUE(seen.empty());
  dropdown.SetValue(7);  // clamped to the last option, which it already is
  EXPECT_TRUE(seen.empty());
  dropdown.SetValue(0);
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(caption.text, "Red");

  Tapper tapper(scene);
  tapper.Tap({50, 165});
  ASSERT_TRUE(dropdown.IsExpanded());
  ASSERT_EQ(dropdown.list()->transform().childCount(), 3);
  // The list has only just been opened, so its rows are laid out before a tap looks for them.
  ui->UpdateCanvases(kWidth, kHeight);
  // Rows of 30 hang below the drop-down: the second option spans y 90..120.
  tapper.Tap({50, 105});
  EXPECT_EQ(dropdown.value(), 1);
  EXPECT_EQ(caption.text, "Green");
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_FALSE(dropdown.IsExpanded());

  // A tap anywhere else lands on the blocker and closes the list without a choice.
  scene.ProcessDestroyQueue();
  tapper.Tap({50, 165});
  ASSERT_TRUE(dropdown.IsExpanded());
  // No control lies at this point, so a hit there shows that the blocker covers the rest of the
  // canvas.
  EXPECT_TRUE(tapper.Tap({180, 10}));
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.value(), 1);
  // Closing leaves the blocker to the destroy queue, so the queue runs before the lookup.
  scene.ProcessDestroyQueue();
  EXPECT_EQ(scene.Find("Canvas/Blocker"), nullptr);
}

TEST_F(Controls, TogglesInAGroupKeepExactlyOneOn) {
  GameObject& groupObject = AddRect("group", {0, 0, 200, 50}).gameObject();
  ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    Image& box = AddImage("toggle" + std::to_string(i), {i * 60.0f, 0, 50, 50}, Color::White(),
                          groupObject.GetComponent<RectTransform>());
    Toggle& t = box.gameObject().AddComponent<Toggle>();
    Image& check = AddImage("check", {10, 10, 30, 30}, Color::Green(), &box.rectTransform());
    // The mark covers the middle of the box, where the taps land. Kept out of raycasts, it lets
    // them hit the box itself.
    check.raycastTarget = false;
    t.graphic = &check;
    // Set before joining the group, so the group starts with exactly one toggle on.
    t.SetIsOnWithoutNotify(i == 0);
    t.SetGroup(&group);
    toggles.push_back(&t);
  }
  std::vector<std::pair<int, bool>> changes;
  // Added after the set-up, so the list records changes made by taps and nothing else.
  for (int i = 0; i < 3; ++i) toggles[i]->onValueChanged.AddListener([&, i](bool on) { changes.emplace_back(i, on); });

  Tapper tapper(scene);
  tapper.Tap({85, 25});  // the second toggle
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // The toggle that was on goes off and reports it before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  EXPECT_FALSE(toggles[0]->graphic->enabled()) << "the check mark hides";
  tapper.Tap({85, 25});
  EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
  group.allowSwitchOff = true;
  tapper.Tap({85, 25});
  EXPECT_FALSE(group.AnyTogglesOn());
}

// The same controls driven by the event system from raw pointer input, as the game runs them.
class ControlsWithEvents : public UiFixture {
 protected:
  // The event system becomes current before the base set-up, so a raycaster enabled there
  // registers with it.
  void SetUp() override {
    scope = std::make_unique<EventSystem::ScopedCurrent>(events);
    UiFixture::SetUp();
    events.SetPixelDragThreshold(5);
  }
  // The reverse of the set-up: the base cleans up while the event system is still current.
  void TearDown() override {
    UiFixture::TearDown();
    scope.reset();
  }
  // Declared before the scope that refers to it, so it is destroyed after it.
  EventSystem events;
  std::unique_ptr<EventSystem::ScopedCurrent> scope;
};

TEST_F(ControlsWithEvents, CanvasRaycasterRegistersWhileEnabled) {
  EXPECT_EQ(events.raycasters(), (std::vector<IRaycaster*>{raycaster}));
  raycaster->SetEnabled(false);
  EXPECT_TRUE(events.raycasters().empty());
  raycaster->SetEnabled(true);
  Destroy(canvas->gameObject());
  scene.ProcessDestroyQueue();
  EXPECT_TRUE(events.raycasters().empty());
}

TEST_F(ControlsWithEvents, TapClicksTheButtonAndADragMovesTheSlider) {
  Image& background = AddImage("button", {0, 150, 100, 50}, Color::White());
  Button& button = background.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Image& track = AddImage("slider", {50, 0, 100, 20}, Color::White());
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);

  // Press and release both arrive before a single Process and still make one click.
  events.PointerDown({50, 175});
  events.PointerUp({50, 175});
  events.Process();
  EXPECT_EQ(clicks, 1);

  events.PointerDown({60, 10});
  // A move of 30 pixels passes the drag threshold of 5. The drag ends at x 131, where (131 - 50) /
  // 100 * 10 = 8.1 rounds to 8.
  events.PointerMove({90, 10});
  events.PointerMove({131, 10});
  events.Process();
  EXPECT_EQ(slider.value(), 8);
  // The release ends the drag without changing the value.
  events.PointerUp({131, 10});
  events.Process();
  EXPECT_EQ(slider.value(), 8);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine

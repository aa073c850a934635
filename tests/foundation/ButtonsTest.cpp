/*
 * Drives buttons, looping animations, a confirmation popup, panel curves, screen-ratio layout
 * choice and a shader sweep with rendering switched off. The fixture tests build objects in a real
 * engine's scene, call the pointer handlers directly or run animations, then advance frames or
 * read the result at once. A recurring pattern is to assemble an object while it is inactive and
 * activate it once its fields are filled in. The event bus, click tracker, layout list, screen
 * size and log switch outlive a single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/bus/EventBus.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/buttons/IButtonClickTracker.h"
#include "foundation/buttons/LoopAnimations.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/layout/PositionsSetting.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/layout/Screen.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/ShowCloseAnimation.h"
#include "foundation/screens/ShaderAnimator.h"

namespace game {
namespace {

// Rendering is off, so frames advance the game logic without drawing anything.
engine::EngineOptions Logic() {
  engine::EngineOptions o;
  o.render = false;
  return o;
}

struct Tracker final : IButtonClickTracker {
  void SendButtonClick(const std::string& id) override { log->push_back("track:" + id); }
  // Has no initial value: it must point at a vector before the first click is reported, and that
  // vector must outlive the tracker's last use.
  std::vector<std::string>* log;
};

// Gives each test its own engine and a bus with no subscribers from earlier tests. The engine
// member is already built when the constructor body resets the bus.
class ButtonsTest : public ::testing::Test {
 protected:
  ButtonsTest() { EventBus::ResetForTests(); }
  ~ButtonsTest() override {
    // Scene objects go first, while the bus and the tracker they may use are still in place. The
    // tracker is then unset because it can hold a pointer to the log member, which is destroyed
    // right after this body.
    engine.scene().Clear();
    ButtonClickTracking::SetTracker({});
    EventBus::ResetForTests();
  }
  // The condition is never true, so the frame limit alone ends the run and exactly the requested
  // number of frames is spent.
  void Frames(int n) { engine.RunUntil([] { return false; }, n); }
  engine::Engine engine{Logic()};
  std::vector<std::string> log;
};

// Counts calls of the click hook, which separates the moment the action runs from the moment the
// pointer event arrives.
class Counting final : public engine::ComponentT<Counting, CustomButton> {
 public:
  int clicks = 0;

 protected:
  void OnClick() override { ++clicks; }
};

TEST_F(ButtonsTest, WorldButtonBouncesThenClicksAndIgnoresDrags) {
  engine::GameObject& go = engine.scene().CreateGameObject("button");
  go.AddComponent<engine::SpriteRenderer>();
  auto& button = go.AddComponent<Counting>();
  engine::PointerEventData drag;
  // Twenty frames are more than the fourteen a real tap is given below, so a click that was merely
  // delayed would be noticed here too.
  drag.dragging = true;
  button.OnPointerClick(drag);
  Frames(20);
  EXPECT_EQ(button.clicks, 0);

  engine::PointerEventData tap;
  button.OnPointerClick(tap);
  Frames(4);  // halfway through the shrink
  EXPECT_LT(go.transform().localScale().x, 1.0f);
  EXPECT_EQ(button.clicks, 0) << "the action runs after the bounce";
  // Fourteen frames after the tap the bounce is over: the hook has run once and the scale is back
  // at its starting value.
  Frames(10);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0f);

  // A second tap during a bounce restarts it from the restored scale; both taps click.
  button.OnPointerClick(tap);
  Frames(3);
  button.OnPointerClick(tap);
  Frames(12);
  // One click from the first tap plus two from this pair. A restart that dropped the interrupted
  // bounce's click would leave 2, and one that took the half-shrunk scale as its base would miss
  // 1.0 on the next line.
  EXPECT_EQ(button.clicks, 3);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0f);
}

// Contrasts a button that was given an action with one that was not. The first has a sprite, so
// its action is awaited for some frames; the second has none, so its error can be checked straight
// after the click.
TEST_F(ButtonsTest, CloseButtonWithoutTargetIsAnError) {
  engine::GameObject& go = engine.scene().CreateGameObject("close");
  go.AddComponent<engine::SpriteRenderer>();
  auto& action = go.AddComponent<ActionButton>();
  int ran = 0;
  // The lambda captures a local by reference, which holds because the button is clicked and its
  // frames are run before the test returns.
  action.Init([&] { ++ran; });
  action.ClickWithoutSound();
  Frames(10);
  EXPECT_EQ(ran, 1);
  auto& close = engine.scene().CreateGameObject("x").AddComponent<ButtonClose>();
  engine::ScopedLogCapture capture;
  close.ClickWithoutSound();  // no sprite: the click hook runs at once
  EXPECT_TRUE(capture.Contains("ButtonClose not implement!"));
}

// A click must run the button's own listeners before its id is reported, and an empty id must not
// be reported at all. Both cases share one tracker, which writes to the same log as the listener,
// so comparing that log checks content and order together.
TEST_F(ButtonsTest, UiButtonSoundsRunsItsListenersThenReportsItsId) {
  auto tracker = std::make_shared<Tracker>();
  tracker->log = &log;
  ButtonClickTracking::SetTracker(tracker);
  struct Cases {
    std::string id;
    std::vector<std::string> expected;
  };
  for (const Cases& c : {Cases{"", {"listener"}}, Cases{"play", {"listener", "track:play"}}}) {
    log.clear();
    engine::GameObject& go = engine.scene().CreateGameObject("ui button");
    // Kept inactive until the components and the id are in place, so activation sees the finished
    // set-up.
    go.SetActive(false);
    go.AddComponent<engine::RectTransform>();
    auto& ui = go.AddComponent<engine::Button>();
    auto& button = go.AddComponent<DefaultAnimatedButton>();
    button.eventButtonId = c.id;
    go.SetActive(true);
    // Added after activation, yet expected ahead of the track entry, so the report cannot simply
    // depend on who registered first.
    button.onClick().AddListener([&] { log.push_back("listener"); });
    engine::PointerEventData e;
    // The click goes to the engine's button, not to the animated one, so the test also covers the
    // link between the two.
    ui.OnPointerClick(e);
    EXPECT_EQ(log, c.expected) << c.id;
  }
}

// A press eases the scale to 0.9 and holds it there until the release eases it back to 1. Ten
// frames are enough for either move, and the small tolerance allows for the easing's rounding.
TEST_F(ButtonsTest, AnimatedButtonShrinksWhilePressedOnlyWhenInteractable) {
  engine::GameObject& go = engine.scene().CreateGameObject("ui button");
  go.AddComponent<engine::RectTransform>();
  go.AddComponent<engine::Button>();
  auto& button = go.AddComponent<DefaultAnimatedButton>();
  engine::PointerEventData e;
  button.OnPointerDown(e);
  Frames(10);
  EXPECT_NEAR(go.transform().localScale().x, 0.9f, 1e-4f);
  button.OnPointerUp(e);
  Frames(10);
  EXPECT_NEAR(go.transform().localScale().x, 1.0f, 1e-4f);
  // Switched off only after the scale has returned to 1, so any change in the next ten frames
  // could come only from the refused press.
  button.SetInteractable(false);
  button.OnPointerDown(e);
  Frames(10);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0f);
}

// Runs three loops on one object and checks that disabling it puts scale, alpha and angle back.
// Scale 2 and angle 30 are chosen away from 1 and 0, so a reset to plain defaults would not pass
// for a restore.
TEST_F(ButtonsTest, LoopsStopAtTheirStartingValuesWhenDisabled) {
  engine::GameObject& go = engine.scene().CreateGameObject("loops");
  // The starting values have to be set before activation, because those are the values the loops
  // must return to.
  go.SetActive(false);
  go.transform().SetLocalScale({2, 2, 2});
  go.transform().SetLocalEulerAngles({0, 0, 30});
  auto& image = go.AddComponent<engine::Image>();
  image.color = {1, 0, 0, 1};
  go.AddComponent<PulseAnimation>();
  go.AddComponent<FadePulseAnimation>().targetFade = 0;
  go.AddComponent<RotateAnimation>();
  go.SetActive(true);
  Frames(20);
  EXPECT_LT(go.transform().localScale().x, 2.0f);  // on its way to the pulse's scale of 1.2
  EXPECT_LT(image.color.a, 1.0f);
  EXPECT_NE(go.transform().localEulerAngles().z, 30.0f);
  // No frame runs between this call and the checks, so the restore has to happen within the
  // disabling itself.
  go.SetActive(false);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  EXPECT_FLOAT_EQ(go.transform().localEulerAngles().z, 30.0f);
  // Further frames show that no leftover animation keeps writing to the disabled object.
  Frames(5);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 2.0f);
}

// Walks one popup through confirm, cancel, close and being hidden from outside. Confirmation hands
// out a task that the next of these events completes, and only the confirm button completes it
// with true.
TEST_F(ButtonsTest, ConfirmationAnswersTrueOnlyForConfirm) {
  // Builds the popup inactive, with three child buttons stored in its fields. Looping over the
  // addresses of the fields lets one body create and assign all three.
  auto make = [&] {
    engine::GameObject& go = engine.scene().CreateGameObject("confirm");
    go.SetActive(false);
    auto& popUp = go.AddComponent<ConfirmPopUp>();
    for (auto* slot : {&popUp.confirmButton, &popUp.cancelButton, &popUp.closeButton}) {
      engine::GameObject& b = engine.scene().CreateGameObject("b", &go.transform());
      b.AddComponent<engine::RectTransform>();
      b.AddComponent<engine::Button>();
      *slot = &b.AddComponent<DefaultAnimatedButton>();
    }
    return &popUp;
  };
  engine::PointerEventData e;
  ConfirmPopUp* popUp = make();
  EXPECT_FALSE(popUp->Confirmation().GetResult());  // nothing pending yet
  popUp->gameObject().SetActive(true);
  popUp->Show();
  // The task is requested before the click because the click is what completes it; no frame is
  // needed in between.
  engine::Task<bool> answer = popUp->Confirmation();
  popUp->confirmButton->UiButton()->OnPointerClick(e);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(answer.GetResult());
  EXPECT_FALSE(popUp->gameObject().activeSelf());  // closed; the later disable kept the answer

  for (DefaultAnimatedButton* which : {popUp->cancelButton.Get(), popUp->closeButton.Get()}) {
    // The previous answer left the popup inactive, so it is activated again and asked for a new
    // task; a finished task keeps its old answer.
    popUp->gameObject().SetActive(true);
    engine::Task<bool> no = popUp->Confirmation();
    which->UiButton()->OnPointerClick(e);
    EXPECT_FALSE(no.GetResult());
  }
  popUp->gameObject().SetActive(true);
  engine::Task<bool> hidden = popUp->Confirmation();
  popUp->gameObject().SetActive(false);  // any other way of going away (a screen switch closes it)
  EXPECT_FALSE(hidden.GetResult());
}

// Retiming with five keys and a duration of 2: the first key keeps its time 0.1 and takes the
// start x of -3, and the last moves to time 2 with the end x of 10. The three between keep their
// values 6, 7 and 8 but move to index * 2 / 4, which gives 0.5, 1 and 1.5.
TEST(PanelCurveTest, RetimingSpreadsTheMiddleKeysAndLandsOnTheEnd) {
  TwoAxisAnimationCurve curve;
  curve.Direction = AnimationAxisDirection::HORIZONTAL;
  curve.Duration = 2;
  curve.Horizontal = engine::AnimationCurve({{0.1f, 5}, {0.2f, 6}, {0.3f, 7}, {0.4f, 8}, {0.5f, 9}});
  curve.Vertical = engine::AnimationCurve({{0, 1}, {1, 2}});
  // Only the x parts of the two vectors show up in the result, since the curve's direction is
  // horizontal; the y parts -4 and 20 go unused.
  curve.SetAnimationCurveKeyFramesSettins({-3, -4, 0}, {10, 20, 0}, true);
  std::vector<std::pair<float, float>> keys;
  for (const auto& k : curve.Horizontal.Keys()) keys.push_back({k.time, k.value});
  EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0.1f, -3}, {0.5f, 6}, {1, 7}, {1.5f, 8}, {2, 10}}));
  EXPECT_EQ(curve.Vertical.Keys()[1].time, 1) << "the vertical curve is left as drawn";

  // A curve with a single key is first and last at once: it keeps its time 0.5 and takes the start
  // value 9, not the end value 4.
  TwoAxisAnimationCurve single;
  single.Duration = 3;
  single.Horizontal = engine::AnimationCurve({{0.5f, 1}});
  single.SetAnimationCurveKeyFramesSettins({9, 0, 0}, {4, 0, 0}, true);
  EXPECT_EQ(single.Horizontal.Keys()[0].time, 0.5f);
  EXPECT_EQ(single.Horizontal.Keys()[0].value, 9);
  // x comes from the curve's first key, while y is passed through from the position given as
  // argument.
  EXPECT_EQ(single.GetStartValue({0, 7, 1}).x, 9);
  EXPECT_EQ(single.GetStartValue({0, 7, 1}).y, 7);
}

// The duration is left at its default, and the task is already finished when the call returns,
// with no engine tick. Each callback has run once, x and y have jumped to the curves' values 40
// and 50, and z keeps its old 3.
TEST_F(ButtonsTest, ZeroDurationPanelAnimationTakesOneStep) {
  engine::GameObject& go = engine.scene().CreateGameObject("panel");
  go.transform().SetLocalPosition({1, 2, 3});
  TwoAxisAnimationCurve curve;
  curve.Direction = AnimationAxisDirection::BOTH;
  curve.Horizontal = engine::AnimationCurve({{0, 40}});
  curve.Vertical = engine::AnimationCurve({{0, 50}});
  int before = 0, after = 0;
  engine::Task<void> run = IHaveShowCloseAnimation::StartPositionAnimationCo([&] { ++before; }, go.transform(), curve,
                                                                             [&] { ++after; });
  EXPECT_TRUE(run.IsSucceeded());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(go.transform().localPosition().x, 40);
  EXPECT_EQ(go.transform().localPosition().y, 50);
  EXPECT_EQ(go.transform().localPosition().z, 3);
}

TEST(LayoutTest, ScreenRatioPicksItsAssetEachBoundInTheLowerBucket) {
  PositionsSettings list;
  // Each asset carries its own ratio as a tag, so the value returned tells which of the five was
  // picked.
  list.ratio3X4.ratioValue = PositionsSettingsEnum::ratio3x4;
  list.ratio9X16.ratioValue = PositionsSettingsEnum::ratio9x16;
  list.ratio9X18.ratioValue = PositionsSettingsEnum::ratio9x18;
  list.ratio9X20.ratioValue = PositionsSettingsEnum::ratio9x20;
  list.ratio10X16.ratioValue = PositionsSettingsEnum::ration10x16;
  struct Case {
    float width, height;
    PositionsSettingsEnum expected;
  };
  for (const Case& c : {Case{1080, 2400, PositionsSettingsEnum::ratio9x20}, Case{1080, 1920, PositionsSettingsEnum::ratio9x16},
                        Case{1536, 2048, PositionsSettingsEnum::ratio3x4}, Case{800, 1280, PositionsSettingsEnum::ration10x16},
                        Case{1000, 1800, PositionsSettingsEnum::ratio9x16}, Case{1000, 2100, PositionsSettingsEnum::ratio9x18},
                        Case{1000, 1610, PositionsSettingsEnum::ration10x16}, Case{1000, 1400, PositionsSettingsEnum::ratio3x4},
                        Case{1920, 1080, PositionsSettingsEnum::ratio3x4}}) {
    EXPECT_EQ(ScaleAndPosOnStartSetter::ChooseDataAccordingResolution(list, c.width, c.height).ratioValue, c.expected)
        << c.width << "x" << c.height;
  }
  // A height of zero is refused with an exception instead of being sorted into a bucket.
  EXPECT_THROW(ScaleAndPosOnStartSetter::ChooseDataAccordingResolution(list, 1080, 0), std::invalid_argument);

  // Forgets a list that an earlier test may have set, since the next step needs the state before
  // any Init.
  ScaleAndPosOnStartSetter::ResetForTests();
  try {
    ScaleAndPosOnStartSetter::GetPositionsSetting();
    ADD_FAILURE() << "a layout request before the list was given";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "PositionsSettings is empty");
  }
  ScaleAndPosOnStartSetter::Init(list);
  // Depends on Screen holding 1080 x 1920 at this point, which is why the logging test sets that
  // size again when it ends.
  EXPECT_EQ(ScaleAndPosOnStartSetter::GetPositionsSetting().ratioValue, PositionsSettingsEnum::ratio9x16);  // 1080 x 1920
  ScaleAndPosOnStartSetter::ResetForTests();
}

// The captured line that ends with this text (a line of its own, not a prefix of a longer one).
bool HasLineEndingWith(const engine::ScopedLogCapture& log, std::string_view tail) {
  for (const auto& line : log.Lines()) {
    // The length check must come first: the sizes are unsigned, so for a line shorter than the
    // tail the subtraction would wrap and compare would throw.
    if (line.text.size() >= tail.size() &&
        line.text.compare(line.text.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
  }
  return false;
}

// Joins the captured lines for failure messages, so a failed match shows what was logged instead.
std::string AllLines(const engine::ScopedLogCapture& log) {
  std::string all;
  for (const auto& line : log.Lines()) all += line.text + "\n";
  return all;
}

// Checks the text logged for each bucket, including 2100/1080 = 1.94, which still counts as 9x18
// although it is below 2.
TEST(LayoutTest, TheChoiceIsLoggedByTheRatiosName) {
  PositionsSettings list;
  list.ratio3X4.ratioValue = PositionsSettingsEnum::ratio3x4;
  list.ratio9X16.ratioValue = PositionsSettingsEnum::ratio9x16;
  list.ratio9X18.ratioValue = PositionsSettingsEnum::ratio9x18;
  list.ratio9X20.ratioValue = PositionsSettingsEnum::ratio9x20;
  list.ratio10X16.ratioValue = PositionsSettingsEnum::ration10x16;
  // The log switch is global, so its earlier state is remembered here and put back at the end.
  const bool wasEnabled = DebugLog::Enable();
  DebugLog::SetEnable(true);
  struct Case {
    int width, height;
    const char* line;
  };
  for (const Case& c : {Case{1080, 1920, "Select position setting for ratio: ratio9x16"},
                        Case{1080, 2400, "Select position setting for ratio: ratio9x20"},
                        Case{1080, 2100, "Select position setting for ratio: ratio9x18"},
                        Case{800, 1280, "Select position setting for ratio: ration10x16"},
                        Case{1536, 2048, "Select position setting for ratio: ratio3x4"}}) {
    Screen::Set(c.width, c.height, 0);
    ScaleAndPosOnStartSetter::Init(list);
    // Capturing starts after Init, so the expected line has to come from GetPositionsSetting.
    engine::ScopedLogCapture log;
    ScaleAndPosOnStartSetter::GetPositionsSetting();
    EXPECT_TRUE(HasLineEndingWith(log, c.line)) << c.width << "x" << c.height << ": " << AllLines(log);
  }
  // A value outside the list (a hand-edited asset) is logged by its number.
  list.ratio9X16.ratioValue = static_cast<PositionsSettingsEnum>(9);
  Screen::Set(1080, 1920, 0);
  ScaleAndPosOnStartSetter::Init(list);
  engine::ScopedLogCapture log;
  ScaleAndPosOnStartSetter::SetPositionsSetting();
  EXPECT_TRUE(HasLineEndingWith(log, "Select position setting for ratio: 9")) << AllLines(log);
  // The checks above do not leave the test when they fail, so this restoring still runs after a
  // failed one.
  DebugLog::SetEnable(wasEnabled);
  Screen::Set(1080, 1920, 0);
  ScaleAndPosOnStartSetter::ResetForTests();
}

// A member absent from the JSON keeps its default, also inside nested settings: homeBtnPos gives
// only x, and the main menu, dress-up and screenshot groups are left out entirely. The enum is
// read from its number, here 4 for ratio9x20.
TEST(LayoutTest, AssetsReadFromJsonKeepTheirDefaultsForMissingMembers) {
  PositionsSetting setting;
  ASSERT_TRUE(engine::FromJson(R"({"ratioValue":4,"globalSettings":{"backGroundAnimXSize":22,"homeBtnPos":{"x":3}},)"
                               R"("skinCareSettings":{"tool":[1,2]}})",
                               setting));
  EXPECT_EQ(setting.ratioValue, PositionsSettingsEnum::ratio9x20);
  EXPECT_EQ(setting.globalSettings.backGroundAnimXSize, 22);
  EXPECT_EQ(setting.globalSettings.homeBtnPos.x, 3);
  EXPECT_EQ(setting.globalSettings.prevNextButtonScale, 1);
  EXPECT_EQ(setting.mainMenuSettings.distanceBetweenDollsX, 5.5f);
  EXPECT_EQ(setting.dressUpSettings.showPointPosOffset, -3.9f);
  EXPECT_EQ(setting.screenShotSettings.percentHeightBackground, 0.5f);
  EXPECT_EQ(setting.skinCareSettings["tool"][1], 2);
  // Text where a number belongs makes the read return false, and the 22 from the first read must
  // survive it.
  EXPECT_FALSE(engine::FromJson(R"({"globalSettings":{"backGroundAnimXSize":"wide"}})", setting));
  EXPECT_EQ(setting.globalSettings.backGroundAnimXSize, 22) << "a bad record leaves the target untouched";
}

// Each physics step adds the whole speed, not speed times the step's length: from 0 with speed 1
// the first value written is 1.
TEST(ShaderAnimatorTest, SweepsEveryPhysicsStepAndTakesNewBoundsAtTheRestart) {
  EventBus::ResetForTests();
  engine::Engine engine{Logic()};
  std::vector<float> written;
  auto& animator = engine.scene().CreateGameObject("shader").AddComponent<ShaderAnimator>();
  animator._material = [&](const char*, float v) { written.push_back(v); };
  animator.isPlayAnim = true;
  animator.speedAnim = 1;
  animator.min = 0;
  animator.max = 2.5f;
  engine.Tick(0.02);  // start, then one physics step
  EXPECT_EQ(written, std::vector<float>{1});
  // The bounds change while the sweep stands at 1 with an upper bound of 2.5. It still runs to 3,
  // passes the old bound and only then starts from 10, so the next value written is 11 and 10
  // itself is not written.
  animator.min = 10;
  animator.max = 11.5f;
  for (int i = 0; i < 3; ++i) engine.Tick(0.02);
  // 2, 3 (past the old bound: restart at the new min), 11.
  EXPECT_EQ(written, (std::vector<float>{1, 2, 3, 11}));
  // Clearing the flag for one tick ends the sweep; setting it again does not resume it, so the
  // count stays at four.
  animator.isPlayAnim = false;
  engine.Tick(0.02);
  animator.isPlayAnim = true;
  engine.Tick(0.02);
  EXPECT_EQ(written.size(), 4u) << "once stopped, the sweep ends for good";
  // The material callback holds a reference to the local vector, which is destroyed before the
  // engine. Clearing the scene here drops the animator while the vector still exists.
  engine.scene().Clear();
}

}  // namespace
}  // namespace game

/*
 * Checks screen switching, paging within a screen and the events a screen's controller receives,
 * with frames stepped by hand. A switch changes cameras and raycasters at once but tells its
 * listeners only after a frame, so the tests look at the state on both sides of frames.Step().
 * Fakes for the listeners subscribe to the static EventBus, which the fixture resets before and
 * after each test. A page changer keeps the page index, reports moves as events and asks for a
 * screen switch at either end; GameScreenController turns such events into the virtual calls that
 * Recording writes down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/testing/FrameDriver.h"
#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/GameScreenController.h"
#include "foundation/screens/ScreenController.h"

namespace game {
namespace {

struct Listener final : IScreenSwitchListener {
  void OnScreenSwitched(ScreenNames s, SreenSwitchAllowAction a) override { heard.push_back({s, a}); }
  std::vector<std::pair<ScreenNames, SreenSwitchAllowAction>> heard;
};

struct Sequence final : IGameScreensController {
  void AddScreenChanger(IScreenPageChanger* c) override { changers.push_back(c); }
  std::vector<IScreenPageChanger*> changers;
};

// Records where the shared buttons were sent, for which screen and with which of them allowed.
struct TopButtons final : IUpButtonsController {
  void MoveOnDifferentCanvas(engine::Transform* parent, ScreenNames s, UpButtonsAllow allow) override {
    moves.push_back({parent, s, allow});
  }
  struct Move {
    engine::Transform* parent;
    ScreenNames screen;
    UpButtonsAllow allow;
  };
  std::vector<Move> moves;
};

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() { EventBus::ResetForTests(); }
  ~ScreensTest() override { EventBus::ResetForTests(); }

  // Gives the screen both a camera and a raycaster, since Live and Dead read both.
  GameScreen& MakeScreen(ScreenNames name) {
    engine::GameObject& go = scene.CreateGameObject("screen");
    GameScreen& screen = go.AddComponent<GameScreen>();
    screen.screenName = name;
    screen.cameraRender = &go.AddComponent<engine::Camera>();
    screen.physicsRaycaster = &go.AddComponent<engine::Physics2DRaycaster>();
    return screen;
  }
  static bool Live(const GameScreen& s) { return s.Camera()->enabled() && s.physicsRaycaster.Get()->enabled(); }
  // Not the opposite of Live: a screen with only one of the two parts enabled is neither, and so
  // fails both checks.
  static bool Dead(const GameScreen& s) { return !s.Camera()->enabled() && !s.physicsRaycaster.Get()->enabled(); }

  engine::testing::FrameDriver frames;
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
};

TEST_F(ScreensTest, SwitchMakesOnlyTheAskedScreenLiveAndListenersHearAfterTheFrame) {
  GameScreen& menu = MakeScreen(ScreenNames::MainMenu);
  GameScreen& dress = MakeScreen(ScreenNames::DressUp);
  GameScreen& photo = MakeScreen(ScreenNames::ScreenShot);
  // The two numbers come back below as the shader's min and max.
  dress.posForShaderAnimation = {2, 9};
  dress.buttonsAllow = UpButtonsAllow::Next;
  engine::GameObject& anchor = scene.CreateGameObject("anchor");
  dress.nextPrevButtonTransform = &anchor;
  BackGroundAnim& effect = scene.CreateGameObject("background").AddComponent<BackGroundAnim>();
  engine::ParticleSystem& particles = effect.gameObject().AddComponent<engine::ParticleSystem>();
  // Stopped by hand, so that if it plays later the controller must have started it.
  particles.Stop();
  effect.particleSystemBackground = &particles;
  dress.backgroundAnim = &effect;
  engine::GameObject& root = scene.CreateGameObject("screens");
  ScreenController& controller = root.AddComponent<ScreenController>();
  ShaderAnimator& shader = root.AddComponent<ShaderAnimator>();
  controller.screens = {&menu, &dress, &photo};
  controller.shaderAnimator = &shader;
  Listener listener;
  TopButtons buttons;
  EventBus::Subscribe(&listener);
  EventBus::Subscribe(&buttons);

  bool released = false;
  // Puts a flag in place of the real release, so the test can see when it would happen.
  controller.releaseUnusedAssets = [&] { released = true; };
  // The call runs as far as its first wait, so the checks up to the next Step see what happens
  // within the call itself.
  engine::Task<void> open = controller.OpenScreen(ScreenNames::DressUp, SreenSwitchAllowAction::AllProgress);
  EXPECT_TRUE(Live(dress));
  EXPECT_TRUE(Dead(menu));
  EXPECT_TRUE(Dead(photo));
  EXPECT_EQ(controller.CurrentScreen(), &dress);
  EXPECT_EQ(shader.min, 2);
  EXPECT_EQ(shader.max, 9);
  ASSERT_EQ(buttons.moves.size(), 1u);
  EXPECT_EQ(buttons.moves[0].parent, &anchor.transform());
  EXPECT_EQ(buttons.moves[0].allow, UpButtonsAllow::Next);
  EXPECT_TRUE(listener.heard.empty());  // not before the frame is drawn
  EXPECT_FALSE(particles.isPlaying());  // the effect waits for a physics step
  frames.Step();
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].first, ScreenNames::DressUp);
  EXPECT_EQ(listener.heard[0].second, SreenSwitchAllowAction::AllProgress);
  EXPECT_TRUE(open.IsSucceeded());
  // Frames of 1/60 s and physics steps of 0.02 s: the first step comes in the second frame.
  EXPECT_FALSE(particles.isPlaying());
  // One frame is about 0.017 s and falls short of the 0.02 s step; two frames make about 0.033 s
  // and pass it.
  frames.Step();
  EXPECT_TRUE(particles.isPlaying());
  // Opening the dress-up screen releases nothing, even two frames later; only the return to the
  // menu does.
  EXPECT_FALSE(released);

  // Back to the menu: the dress-up effect stops and unused assets are released after the switch.
  engine::Task<void> back = controller.OpenScreen(ScreenNames::MainMenu, SreenSwitchAllowAction::Nothing);
  // Stopping the effect, unlike starting it, does not wait for a frame.
  EXPECT_FALSE(particles.isPlaying());
  EXPECT_FALSE(released);
  frames.Step();
  EXPECT_TRUE(released);
  EXPECT_TRUE(Live(menu));
  EXPECT_TRUE(Dead(dress));
}

TEST_F(ScreensTest, UnknownNameKillsEveryScreenAndKeepsTheCurrentOne) {
  GameScreen& menu = MakeScreen(ScreenNames::MainMenu);
  ScreenController& controller = scene.CreateGameObject("c").AddComponent<ScreenController>();
  controller.screens = {&menu};
  Listener listener;
  EventBus::Subscribe(&listener);
  auto first = controller.SwitchScreen(ScreenNames::MainMenu, SreenSwitchAllowAction::All);
  // Started before the first switch has had its frame, so a single Step delivers both
  // announcements, in the order of the calls.
  auto second = controller.SwitchScreen(ScreenNames::Podium, SreenSwitchAllowAction::All);
  frames.Step();
  EXPECT_TRUE(Dead(menu));
  // The menu stays current although its camera is now off, so a current screen is not necessarily
  // a live one.
  EXPECT_EQ(controller.CurrentScreen(), &menu);
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[1].first, ScreenNames::Podium);
  EXPECT_EQ(controller.GetCamera(ScreenNames::MainMenu), menu.Camera());
  // A name without a screen throws instead of giving a null camera.
  EXPECT_THROW(controller.GetCamera(ScreenNames::Podium), std::runtime_error);
}

TEST_F(ScreensTest, PageChangerMovesWithinItsPagesAndAnswersSwitchAtTheEnds) {
  GameScreen& screen = MakeScreen(ScreenNames::DressUp);
  Sequence sequence;
  // Comes before the changer is made, because the changer announces itself to the sequence as it
  // is constructed.
  EventBus::Subscribe(&sequence);
  ScreenPageChanger changer(screen);
  ASSERT_EQ(sequence.changers, std::vector<IScreenPageChanger*>{&changer});
  std::vector<int> next, previous;
  changer.NextPageRequested().Add([&](int i) { next.push_back(i); });
  changer.PreviousPageRequested().Add([&](int i) { previous.push_back(i); });

  bool needSwitch = false;
  // With one page both directions are already at an end, so each asks for a switch and leaves the
  // index at 0.
  changer.SetNextPage(needSwitch);  // the default single page
  EXPECT_TRUE(needSwitch);
  EXPECT_EQ(changer.CurrentIndex(), 0);
  changer.SetPreviousPage(needSwitch);
  EXPECT_TRUE(needSwitch);

  changer.SetPageCount(3);
  struct Step {
    bool forward;
    bool needSwitch;
    int index;
  };
  // With three pages the index goes 1, 2, stays at 2 and asks for a switch, then goes 1, 0, stays
  // at 0 and asks again.
  for (const Step& s : {Step{true, false, 1}, Step{true, false, 2}, Step{true, true, 2}, Step{false, false, 1},
                        Step{false, false, 0}, Step{false, true, 0}}) {
    if (s.forward) changer.SetNextPage(needSwitch); else changer.SetPreviousPage(needSwitch);
    EXPECT_EQ(needSwitch, s.needSwitch);
    EXPECT_EQ(changer.CurrentIndex(), s.index);
  }
  // Only real moves raise an event, and each carries the new index; the two requests to switch add
  // nothing.
  EXPECT_EQ(next, (std::vector<int>{1, 2}));
  EXPECT_EQ(previous, (std::vector<int>{1, 0}));

  // An index put past the count (no range check) answers "switch" instead of walking on.
  changer.SetPage(5);
  // Drops the earlier moves, so the empty check below speaks only for the next call.
  next.clear();
  changer.SetNextPage(needSwitch);
  EXPECT_TRUE(needSwitch);
  EXPECT_EQ(changer.CurrentIndex(), 5);
  EXPECT_TRUE(next.empty());
}

// Makes the start and destroy steps callable from a test and writes every handler's call into one
// string, so that order and repeats show.
class Recording final : public engine::ComponentT<Recording, GameScreenController> {
 public:
  void Begin() { Start(); }
  void End() { OnDestroy(); }
  std::string log;

 protected:
  void OnEnterScreen() override { log += "enter;"; }
  void OnLeftScreen() override { log += "left;"; }
  void OnCloseScreen() override { log += "close;"; }
  void OnPage(int i) override { log += "page" + std::to_string(i) + ";"; }
  void OnNextPage(int i) override { log += "next" + std::to_string(i) + ";"; }
  void OnPreviousPage(int i) override { log += "prev" + std::to_string(i) + ";"; }
};

TEST_F(ScreensTest, ControllerHearsItsSixEventsUntilDestroyed) {
  GameScreen& screen = MakeScreen(ScreenNames::SkinCare);
  Recording& controller = scene.CreateGameObject("care").AddComponent<Recording>();
  // Set before Begin, since the page changer read afterwards carries this screen's name.
  controller.screenSettings = &screen;
  controller.Begin();
  IScreenPageChanger& changer = *controller.PageChanger();
  EXPECT_EQ(changer.ScreenName(), ScreenNames::SkinCare);
  changer.SetPageCount(2);
  bool needSwitch = false;
  changer.EnableScreen();
  changer.SetPage(1);
  changer.SetPreviousPage(needSwitch);
  changer.SetNextPage(needSwitch);
  changer.DisableScreen();
  changer.ResetScreen();
  // SetPage(1) gives page1, going back gives prev0 and forward next1. The final reset adds close
  // and returns the index to 0 without a page event.
  EXPECT_EQ(controller.log, "enter;page1;prev0;next1;left;close;");
  EXPECT_EQ(changer.CurrentIndex(), 0);
  controller.End();
  // The same call added "close;" before; after End it adds nothing, so the controller no longer
  // listens to the changer.
  changer.ResetScreen();
  EXPECT_EQ(controller.log, "enter;page1;prev0;next1;left;close;");
}

}  // namespace
}  // namespace game

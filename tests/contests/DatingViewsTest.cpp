// The date's views on a logic-only engine: the message's placeholders, the countdown texts, the boy's
// animation chains on game time, and the date buttons following the challenge's status.

#include "contests/dating/BoyOnDateSpineAnimation.h"
#include "contests/dating/DatingButtons.h"
#include "contests/dating/DatingPopUps.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/RecordingAudio.h"
#include "foundation/popups/PopUp.h"
#include "tests/contests/DatingFixture.h"

namespace game::testing {
namespace {

using engine::TimeSpan;

TEST(DateMessageTest, OnlyTheTwoPlaceholdersAreReplacedLiterally) {
  struct Case {
    const char* message;
    const char* shown;
  };
  // Pure red gives FF0000, the value written out in the expected texts.
  const std::string opening = "<color=#" + DailyChallenge::ColorHex({1, 0, 0, 1}) + ">";
  // Only the exact {0} and {1} count. Doubled braces are no escape: {{0}} loses its inner
  // placeholder and keeps one brace on each side, and {0 and 1} stays whole.
  const Case cases[] = {
      {"Meet him {0}at the pier{1}!", "Meet him <color=#FF0000>at the pier</color>!"},
      {"No place here.", "No place here."},
      {"Braces {2} and {x} and {{0}} stay", "Braces {2} and {x} and {<color=#FF0000>} stay"},
      {"{1}{0}", "</color><color=#FF0000>"},
      {"Half {0 and 1}", "Half {0 and 1}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyChallenge::FormatDateMessage(c.message, opening, "</color>"), c.shown);
  // A tag that holds a placeholder itself is not read again.
  EXPECT_EQ(DailyChallenge::FormatDateMessage("{0}x{1}", "{1}", "{0}"), "{1}x{0}");
  // Half of 255 is 127.5, which rounds up to 128, or 80 in hex; alpha has no place in the result.
  EXPECT_EQ(DailyChallenge::ColorHex({0.5f, 1, 0.0f, 1}), "80FF00");
}

TEST(DatingTimerTextTest, DaysShowOnlyFromADayOn) {
  struct Case {
    TimeSpan left;
    const char* shown;
  };
  // Four arguments start with days, three with hours. The day field widens for 123 days, half a
  // second is cut to zero rather than rounded up, and a negative time shows as zero.
  const Case cases[] = {
      {TimeSpan(1, 2, 3, 4), "01:02:03:04"},    {TimeSpan(0, 59, 59), "00:59:59"},
      {TimeSpan(123, 0, 0, 0), "123:00:00:00"}, {TimeSpan::Zero(), "00:00:00"},
      {TimeSpan(23, 59, 59), "23:59:59"},       {TimeSpan::FromMilliseconds(500), "00:00:00"},
      {-TimeSpan(0, 0, 5), "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(DailyChallenge::DatingTimerText(c.left), c.shown);
}

/// A boy whose animations last as long as the test says (zero allowed).
std::shared_ptr<engine::SkeletonAsset> Boy(float seconds, bool withTouch = true) {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  for (const char* name : {"happy", "idle", "love", "photo", "touch"}) {
    // Leaving "touch" out lets a test ask the boy for an animation his skeleton lacks.
    if (!withTouch && std::string(name) == "touch") continue;
    b.AddAnimation(name, seconds);
  }
  auto built = b.Build();
  auto asset = std::make_shared<engine::SkeletonAsset>();
  asset->name = "boy_skeleton";
  asset->data = built.data;
  asset->atlas = std::make_shared<engine::SpriteAtlas>();
  return asset;
}

// Animations run on game time, so these tests only tick the engine and leave the manual clock
// where it stands.
class BoyTest : public DatingTest {
 protected:
  BoyOnDateSpineAnimationInPhotoScreen& PhotoBoy() {
    engine::GameObject& go = engine.scene().CreateGameObject("BoyOnDate");
    return go.AddComponent<BoyOnDateSpineAnimationInPhotoScreen>();
  }
  /// Frames of an eighth of a second.
  void Eighths(int n) {
    // An eighth is exact in binary, so eight frames add up to exactly one second with no rounding
    // drift.
    for (int i = 0; i < n; ++i) engine.Tick(0.125);
  }
  /// How long the animation on track 0 has played since it was last set.
  static float PlayedFor(BoyOnDateSpineAnimation& boy) {
    auto* skeleton = boy.CurrentBoySpineAnimation()->GetComponent<engine::SkeletonAnimation>();
    engine::TrackEntry* entry = skeleton->AnimationState()->GetCurrent(0);
    // An animation that was just set has played for 0, so -1 is kept for an empty track.
    return entry != nullptr ? entry->TrackTime() : -1;
  }
};

TEST_F(BoyTest, SpawningTwiceReplacesTheFirstBoyAndWithoutDataThereIsNone) {
  BoyOnDateSpineAnimationInPhotoScreen& boy = PhotoBoy();
  boy.SpawnSpineBoy(Boy(1));
  // The reference goes empty once its object is destroyed, which lets the test watch the first boy
  // disappear.
  engine::Ref<engine::GameObject> first = boy.CurrentBoySpineAnimation();
  ASSERT_TRUE(first);
  EXPECT_EQ(boy.CurrentAnimation(), "idle");
  EXPECT_NE(first->GetComponent<engine::BoxCollider2D>(), nullptr);
  boy.SpawnSpineBoy(Boy(1));
  // Destruction takes effect with the frame, so one has to pass before the old reference is
  // checked.
  Eighths(1);
  EXPECT_FALSE(first.Get()) << "the first boy is destroyed";
  EXPECT_NE(boy.CurrentBoySpineAnimation(), nullptr);
  // Null data removes the present boy and puts none in his place.
  boy.SpawnSpineBoy(nullptr);
  EXPECT_FALSE(boy.HasBoy());
  // Completing at once keeps a chain that awaits the animation from hanging when there is nobody
  // to play it.
  auto without = boy.SetAnimation(BoyOnDateAnimationNames::love);
  EXPECT_TRUE(without.IsSucceeded()) << "no boy: the animation completes at once";
  // The cycle has to end as well: with no boy there is no animation whose length could pace its
  // loop.
  auto cycle = boy.PlayIdleCycle();
  EXPECT_TRUE(cycle.IsSucceeded());
}

TEST_F(BoyTest, ATapDuringTheMeetingCutsItShortAndOnlyOneIdleCycleFollows) {
  RecordingAudio sounds;
  EventBus::Subscribe(&sounds);
  BoyOnDateSpineAnimationInPhotoScreen& boy = PhotoBoy();
  // One entry in each list makes the random choice predictable, so the names below can be checked
  // exactly.
  boy.randomReactionAnimations = {BoyOnDateAnimationNames::love};
  boy.idleRandomAnimations = {BoyOnDateAnimationNames::happy};
  boy.SpawnSpineBoy(Boy(1));
  boy.OnGirlMeet();
  EXPECT_EQ(boy.CurrentAnimation(), "love");
  // Two frames put the tap at 0.25 s, in the middle of the one-second meeting animation.
  Eighths(2);
  auto touch = boy.OnClick();
  EXPECT_EQ(sounds.boyTouches, 1);
  EXPECT_EQ(boy.CurrentAnimation(), "touch");
  // The meeting would have ended at 1 s; its chain ends without an idle cycle of its own, so the
  // touch plays its full second from 0.25 s.
  Eighths(7);
  // This is 1.125 s after the meeting began, past the point where it would have ended, while the
  // touch has played 0.875 s.
  EXPECT_EQ(boy.CurrentAnimation(), "touch");
  // Two more frames bring the touch to 1.125 s, past its end, so the idle cycle has taken over.
  Eighths(2);
  EXPECT_TRUE(touch.IsSucceeded());
  EXPECT_EQ(boy.CurrentAnimation(), "happy");
  // One cycle alone sets the animation again: once a second, never sooner.
  const float started = PlayedFor(boy);
  // Half a second into the pass the animation is still running on; a second cycle started at
  // another moment would have set it back.
  Eighths(4);
  EXPECT_GT(PlayedFor(boy), started);
  // By now a full second has passed since the first reading, so the animation has ended and been
  // set anew, and its track time is small again.
  Eighths(4);
  EXPECT_LT(PlayedFor(boy), 0.5f) << "the cycle set its one animation again";
  EXPECT_EQ(boy.CurrentAnimation(), "happy");
  // The recorder is a local, gone before the fixture's destructor resets the bus, so it has to
  // leave the bus here.
  EventBus::Unsubscribe(&sounds);
}

TEST_F(BoyTest, RemovingTheBoyEndsTheIdleCycle) {
  BoyOnDateSpineAnimationInPhotoScreen& boy = PhotoBoy();
  boy.SpawnSpineBoy(Boy(0.5f));
  auto cycle = boy.PlayIdleCycle();
  // Ten frames are 1.25 s, two full passes of the half-second animation, and the cycle is still
  // going.
  Eighths(10);
  EXPECT_FALSE(cycle.IsCompleted());
  boy.DestroySpineBoy();
  // Removing the boy cancels the cycle within the call itself, without waiting for a frame.
  EXPECT_TRUE(cycle.IsCanceled());
  Eighths(8);
  EXPECT_EQ(boy.CurrentAnimation(), "");
}

TEST_F(BoyTest, AZeroLengthAnimationStillTakesAFramePerPass) {
  BoyOnDateSpineAnimationInPhotoScreen& boy = PhotoBoy();
  // With a length of zero, waiting for the end of the animation takes no time, so a loop without a
  // pause per pass would never return.
  boy.SpawnSpineBoy(Boy(0));
  auto cycle = boy.PlayIdleCycle();
  EXPECT_FALSE(cycle.IsCompleted()) << "the cycle waits instead of spinning in this frame";
  for (int frame = 0; frame < 3; ++frame) {
    engine.Tick(0.125);
    EXPECT_FALSE(cycle.IsCompleted());
    // A frame adds 0.125 s. Without a fresh start on each pass the third frame would read 0.375,
    // well over the limit.
    EXPECT_LE(PlayedFor(boy), 0.13f) << "each pass sets the animation anew, one pass a frame";
  }
  boy.StopAnimation();
  // Stopping cancels the cycle while leaving the boy in place, unlike removing him.
  EXPECT_TRUE(cycle.IsCanceled());
}

TEST_F(BoyTest, AMissingAnimationEndsTheChainThatAskedForIt) {
  BoyOnDateSpineAnimationInPhotoScreen& boy = PhotoBoy();
  boy.SpawnSpineBoy(Boy(1, false));
  auto touch = boy.OnClick();
  // The tap's task carries the failure to its caller instead of passing over the missing
  // animation.
  EXPECT_TRUE(touch.IsFaulted());
  // The idle animation set on spawning plays on, because the chain broke before it could choose
  // another.
  EXPECT_EQ(boy.CurrentAnimation(), "idle") << "no animation was chosen after the failure";
}

class ButtonsTest : public DatingTest {
 protected:
  // The rectangle, image and button are added before T, so they are already on the object when T
  // joins it.
  template <class T>
  T& Button(const std::string& name) {
    engine::GameObject& go = engine.scene().CreateGameObject(name);
    go.AddComponent<engine::RectTransform>();
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>();
    return go.AddComponent<T>();
  }
  engine::GameObject& Mark(const std::string& name) { return engine.scene().CreateGameObject(name); }
};

TEST_F(ButtonsTest, TheMenuButtonShowsTheMarksOfItsStatusAndTheNextBoyWhileWaiting) {
  auto& button = Button<MainMenuOpenDatingWindowButton>("DatingButton");
  button.boyPreview = button.gameObject().GetComponent<engine::Image>();
  engine::GameObject& mail = Mark("Mail");
  engine::GameObject& note = Mark("Notification");
  engine::GameObject& timerObject = Mark("Timer");
  auto& timer = timerObject.AddComponent<NewDatingChallengeTimer>();
  button.mailIcon = &mail;
  button.notificationIcon = &note;
  button.datingTimer = &timer;
  // The controller exists before Init runs, so it hears the very first status the manager
  // publishes.
  auto& controller =
      engine.scene().CreateGameObject("Controller").AddComponent<MainMenuOpenDatingWindowButtonController>();
  controller.datingButton = &button;
  dates.loads.clear();

  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  EXPECT_TRUE(button.gameObject().activeSelf());
  EXPECT_TRUE(mail.activeSelf());
  EXPECT_TRUE(note.activeSelf());
  EXPECT_FALSE(timerObject.activeSelf());
  EXPECT_EQ(button.datingStatus, DatingStatus::CurrentDateReady);

  // During a date the mail icon stays and only the notification goes; the timer belongs to the
  // waiting status.
  m.DatingChallengeEnter();
  EXPECT_TRUE(mail.activeSelf());
  EXPECT_FALSE(note.activeSelf());
  m.SetCurrentDatingChallengeTargetAchieved();
  m.DatingChallengeQuit();
  EXPECT_FALSE(mail.activeSelf());
  EXPECT_TRUE(timerObject.activeSelf());
  EXPECT_EQ(button.datingStatus, DatingStatus::WaitingForNextDate);
  // No date is current during the cool-down, so the preview has to come from the next holder.
  EXPECT_EQ(dates.loads.back(), "b") << "the waiting button shows the next boy";
  // One second off the hour-long cool-down leaves 3599 s, shown without a day field.
  Seconds(1);
  EXPECT_EQ(timer.Shown(), "00:59:59");
}

TEST_F(ButtonsTest, TheGameButtonShowsOnlyOnADateWhereTheTopButtonsAllowIt) {
  auto& button = Button<GameOpenDatingWindowButton>("GameDatingButton");
  button.boyPreview = button.gameObject().GetComponent<engine::Image>();
  auto& controller =
      engine.scene().CreateGameObject("Controller").AddComponent<GameOpenDatingWindowButtonController>();
  controller.datingButton = &button;
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  EXPECT_FALSE(button.gameObject().activeSelf());
  // The button needs both this permission and a date under way. Permission given early is
  // remembered and takes effect on entering.
  controller.ToggleDatingButton(true);
  EXPECT_FALSE(button.gameObject().activeSelf()) << "no date under way";
  m.DatingChallengeEnter();
  EXPECT_TRUE(button.gameObject().activeSelf());
  EXPECT_EQ(button.datingStatus, DatingStatus::OnDate);
  // Withdrawing permission hides the button in mid-date, and giving it back shows it again without
  // a new status.
  controller.ToggleDatingButton(false);
  EXPECT_FALSE(button.gameObject().activeSelf());
  controller.ToggleDatingButton(true);
  EXPECT_TRUE(button.gameObject().activeSelf());
  // Permission still stands here, so the end of the date alone hides the button.
  m.DatingChallengeQuit();
  EXPECT_FALSE(button.gameObject().activeSelf());
}

TEST_F(ButtonsTest, AStatusChangeDuringTheLookupLeavesTheGameButtonHidden) {
  auto& button = Button<GameOpenDatingWindowButton>("GameDatingButton");
  auto& controller =
      engine.scene().CreateGameObject("Controller").AddComponent<GameOpenDatingWindowButtonController>();
  controller.datingButton = &button;
  // Holding "a" keeps its lookup waiting while the date is entered and quit.
  dates.held["a"];
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  m.DatingChallengeEnter();
  m.DatingChallengeQuit();
  // The answer arrives when the status is ready again, so whoever waited for it must not act on
  // the on-date status it began with.
  dates.held["a"].TrySetResult(ScriptedDates::Info("a"));
  EXPECT_FALSE(button.gameObject().activeSelf());
}

TEST_F(ButtonsTest, AMenuControllerGoneDuringTheLookupIgnoresTheLateDate) {
  auto& button = Button<MainMenuOpenDatingWindowButton>("DatingButton");
  // The button starts hidden, so if it were active at the end, something had shown it after this
  // point.
  button.gameObject().SetActive(false);
  auto& controllerObject = engine.scene().CreateGameObject("Controller");
  auto& controller = controllerObject.AddComponent<MainMenuOpenDatingWindowButtonController>();
  controller.datingButton = &button;
  dates.held["a"];
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a"})).Forget();
  engine::Destroy(controllerObject);
  // The frame carries out the destruction, so the controller is gone before the date arrives.
  engine.Tick(1.0 / 60);
  // Completing the source resumes whatever still waits on it; a lookup begun by the dead
  // controller must not reach the button.
  dates.held["a"].TrySetResult(ScriptedDates::Info("a"));
  EXPECT_FALSE(button.gameObject().activeSelf());
}

TEST_F(ButtonsTest, TheQuitButtonLeavesTheDate) {
  auto& quit = Button<MainMenuButtonQuitDatingMode>("Quit");
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a"})).Forget();
  m.DatingChallengeEnter();
  // Invoking the event stands in for a click. No target was achieved, so the same date is ready
  // again and no cool-down begins.
  quit.UiButton()->onClick.Invoke();
  EXPECT_EQ(m.CurrentStatus(), DatingStatus::CurrentDateReady);
  EXPECT_EQ(menu.modes.back(), MenuMode::Default);
}

/// The pop-up manager's side: records what is opened and closed.
class PopUpsLog final : public IPopUpManager {
 public:
  std::vector<PopUpName> opened;
  // The pointers serve for comparison only; the scene owns the pop-ups.
  std::vector<PopUp*> closed;
  bool HasActivePopUps() const override { return false; }
  PopUp* OnCallPopUp(PopUpName name) override {
    // The request is recorded and no pop-up is created, so there is nothing to return but null.
    opened.push_back(name);
    return nullptr;
  }
  void OnClosePopUp(PopUp* popUp) override { closed.push_back(popUp); }
  void OnClosePopUp(PopUpName) override {}
  bool IsShowingPopUp(PopUpName) const override { return false; }
};

class PopUpsTest : public DatingTest {
 protected:
  PopUpsTest() { EventBus::Subscribe(&popUps); }
  PopUpsLog popUps;
};

TEST_F(PopUpsTest, TheWaitingPopUpHandsOverToTheDatePopUpWhenTheCountdownEnds) {
  prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(clock.LocalNow(), clock.UtcOffset()));
  engine::GameObject& go = engine.scene().CreateGameObject("DatingChallengeTimerPopUp");
  go.AddComponent<engine::RectTransform>();
  auto& popUp = go.AddComponent<DatingChallengeTimerPopUp>();
  DailyChallengeManager& m = MakeManager();
  // The finish was stored at this very moment, so the full three seconds are left to wait.
  m.Init(Config({"a", "b"}, "00:00:03")).Forget();
  ASSERT_EQ(m.CurrentStatus(), DatingStatus::WaitingForNextDate);
  popUp.Show();
  EXPECT_TRUE(go.activeSelf());
  Seconds(2);
  EXPECT_TRUE(go.activeSelf()) << "still waiting";
  EXPECT_TRUE(popUps.opened.empty());
  // The countdown ends one second into this stretch; the other second leaves time for the
  // hand-over to finish.
  Seconds(2);
  EXPECT_FALSE(go.activeSelf());
  EXPECT_EQ(go.transform().localPosition().x, 100);
  // Exactly one request, although both the countdown's end and the ready status occur in that
  // stretch.
  EXPECT_EQ(popUps.opened, (std::vector<PopUpName>{PopUpName::DailyDatingChallenge}));
  // Closed, it no longer listens: a later status changes nothing.
  m.DatingChallengeEnter();
  EXPECT_EQ(popUps.opened.size(), 1u);
}

TEST_F(PopUpsTest, TheDatePopUpShowsAtOnceAndRefusesToFillWithoutACurrentDate) {
  prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(clock.LocalNow(), clock.UtcOffset()));
  engine::GameObject& go = engine.scene().CreateGameObject("DatingChallengePopUp");
  go.AddComponent<engine::RectTransform>();
  auto& popUp = go.AddComponent<DatingChallengePopUp>();
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  // This capture hides the fixture's status log of the same name for the rest of the test.
  engine::ScopedLogCapture log;
  popUp.Show();
  EXPECT_TRUE(go.activeSelf());
  EXPECT_TRUE(log.Contains("You are trying to watch current dating info, but current status not supported"));
  // The pop-up opens even during the cool-down, but with no current date it logs the refusal and
  // fills nothing.
  EXPECT_EQ(popUp.FilledViews(), 0);
}

TEST_F(PopUpsTest, TheDatePopUpsButtonStartsTheDateAndCloses) {
  engine::GameObject& go = engine.scene().CreateGameObject("DatingChallengePopUp");
  go.AddComponent<engine::RectTransform>();
  auto& popUp = go.AddComponent<DatingChallengePopUp>();
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  popUp.Show();
  // The scripted source answers within the call, so the view is filled without a frame passing.
  EXPECT_EQ(popUp.FilledViews(), 1);
  popUp.OnStartDatingButtonClick();
  EXPECT_EQ(m.CurrentStatus(), DatingStatus::OnDate);
  EXPECT_FALSE(go.activeSelf());
  // The pop-up reports its own closing over the bus, passing itself, so the manager can tell which
  // one closed.
  EXPECT_EQ(popUps.closed, (std::vector<PopUp*>{&popUp}));
}

}  // namespace
}  // namespace game::testing

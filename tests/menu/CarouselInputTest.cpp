/*
 * Drives the carousel as a player would, with drags, taps and the opening roll, and checks which
 * doll ends in front and whether one was picked. Drags go to the mover found through the event
 * bus, while taps go through screen positions worked out from a doll's current x. A glide then
 * runs over many frames, so the tests wait for it with a frame limit before they look at the front
 * doll, the opener's calls and the tracked clicks.
 */
#include <cmath>

#include "tests/menu/MenuFixture.h"

namespace game::testing {
namespace {

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("D" + std::to_string(i));
  return out;
}

class CarouselInputTest : public MenuTest {
 protected:
  // Call it after Build: with no subscriber on the bus, FirstOrDefault has nothing to give and the
  // dereference is invalid.
  IMover& Receiver() {
    auto* receiver = EventBus::GetSubscribers<ISenderEventsDragHandlerInMainMenu>().FirstOrDefault();
    return *receiver->GetIMover();
  }
  // Also true when no glide ever began, so a test that must see one start checks isStartNow before
  // waiting.
  bool GlideDone() { return !glide->isStartNow(); }
};

TEST_F(CarouselInputTest, AQuickSwipeSkipsDollsAndGlidesTheTargetOntoTheCentre) {
  Build(Numbered(8));
  IMover& mover = Receiver();
  mover.OnBeginDrag({0, 0, 0});
  for (int i = 0; i < 6; ++i) {
    mover.OnDrag({-0.75f, 0, 0});  // 4.5 units in 0.1 s
    Frames(1);
  }
  // Looked up before the release, because the count starts from the present front doll and the
  // glide will change it.
  IDollInMainMenu* target = ring().FindNewMainDoll(2);  // 4.5 / 3 = 1.5 → 2 dolls to the right
  mover.OnEndDrag({-4.5f, 0, 0});
  ASSERT_TRUE(glide->isStartNow());
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 600));
  EXPECT_EQ(ring().MainDoll(), target);
  EXPECT_LE(std::fabs(X(target)), MoveMoveCoroutineController::kArrivedDistance);
}

TEST_F(CarouselInputTest, ADragHeldTooLongGlidesBackToTheFrontDoll) {
  Build(Numbered(8));
  IMover& mover = Receiver();
  mover.OnBeginDrag({0, 0, 0});
  mover.OnDrag({-5, 0, 0});
  Frames(30);  // half a second
  // Taken after the drag, which may itself have changed the front. The hold outlasts the swipe
  // window, so the release adds no steps and this doll is the target.
  IDollInMainMenu* front = ring().MainDoll();
  mover.OnEndDrag({-5, 0, 0});
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 600));
  EXPECT_EQ(ring().MainDoll(), front);
  EXPECT_LE(std::fabs(X(front)), 0.1f);
}

TEST_F(CarouselInputTest, AGlideEndsAtOnceOnATargetInTheCentreAndLandsExactlyInsteadOfOvershooting) {
  Build(Numbered(4));
  // Four dolls start at −4, 0, 4 and 8, so D2 lands at 4 − 3.95 = 0.05, near enough to count as
  // arrived.
  dolls().PositionSwapper().OnDragged({-3.95f, 0, 0});  // D2 at 0.05
  ASSERT_NEAR(X(Doll(2)), 0.05f, 1e-4);
  const float before = X(Doll(0));
  glide->StartMoveCoroutine(Doll(2), SidesEnum::RightSide);
  EXPECT_FALSE(glide->isStartNow());
  Frames(5);
  EXPECT_FLOAT_EQ(X(Doll(0)), before);

  MoveCoroutineControllerData fast;
  fast.MinSpeed = 30;
  // Equal limits make the speed the same at every distance: 30 units a second over 0.02 s is 0.6.
  fast.MaxSpeed = 30;  // 0.6 a physics tick
  glide->Init(fast, settings->Layout());
  dolls().PositionSwapper().OnDragged({0.25f, 0, 0});  // D2 at 0.3
  glide->StartMoveCoroutine(Doll(2), SidesEnum::RightSide);
  // No frame has passed since the start, so the first step runs inside StartMoveCoroutine. From
  // 0.3, a full step of 0.6 would end at −0.3.
  EXPECT_FLOAT_EQ(X(Doll(2)), 0) << "the first step would cross the centre: it stops on it";
  Frames(3);
  EXPECT_FALSE(glide->isStartNow());
}

TEST_F(CarouselInputTest, TheStartRollGlidesTenToFifteenDollsToTheRight) {
  randomOffset = 3;  // 10 + 3
  Build(Numbered(20));
  // Resolved while D0 is still in front, since the roll counts its 13 steps from there.
  IDollInMainMenu* target = ring().FindNewMainDoll(13);
  menu->Init();
  Frames(3);
  ASSERT_TRUE(glide->isStartNow());
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 1200));
  EXPECT_EQ(ring().MainDoll(), target);
  EXPECT_EQ(target->uniqueName(), "D13");
  // The upper bound 16 is exclusive, which makes 15 the furthest roll; the single pair shows that
  // the random source was asked once.
  EXPECT_EQ(rolls, (std::vector<std::pair<int, int>>{{10, 16}}));
}

TEST_F(CarouselInputTest, TheStartRollLandsOnTheRollDollWhenItIsInRange) {
  Build(Numbered(20));
  // D12 stands 12 steps from the front, inside the range of 10 to 15.
  glide->SetRollDollName("D12");
  glide->StartMoveOnStartGame();
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 1200));
  EXPECT_EQ(ring().MainDoll()->uniqueName(), "D12");
}

TEST_F(CarouselInputTest, TappingTheFrontDollPicksItOnceAndTappingAnotherGlidesToIt) {
  Build({"A", "B", "C"});
  Tap(ScreenOf(-4));  // A, the front doll
  ASSERT_EQ(opener.calls.size(), 1u);
  EXPECT_EQ(opener.calls[0].dollName, "A");
  EXPECT_FALSE(opener.calls[0].settings.has_value());
  EXPECT_EQ(tracker.clicks, std::vector<std::string>{"A"});
  Frames(30);
  Tap(ScreenOf(-4));  // 0.5 s later: still blocked by the pick
  EXPECT_EQ(opener.calls.size(), 1u);

  Tap(ScreenOf(4));  // C: glides to the centre, not picked
  EXPECT_TRUE(glide->isStartNow());
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 600));
  EXPECT_EQ(ring().MainDoll(), Doll(2));
  EXPECT_EQ(opener.calls.size(), 1u);

  Frames(30);
  // A glide may stop slightly off the centre, so the tap position comes from C's actual x, not
  // from 0.
  Tap(ScreenOf(X(Doll(2))));
  ASSERT_EQ(opener.calls.size(), 2u);
  EXPECT_EQ(opener.calls[1].dollName, "C");
}

TEST_F(CarouselInputTest, ADollGlidedToTheFrontIsPickedByTheNextTapAndIgnoresTheOneRightAfter) {
  Build({"A", "B", "C"});
  Tap(ScreenOf(4));  // C glides toward the centre
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 600));
  IDollInMainMenu* c = Doll(2);
  ASSERT_EQ(ring().MainDoll(), c);
  // No extra frames are needed before this tap, because the time spent gliding already separates
  // it from the first one.
  Tap(ScreenOf(X(c)));
  ASSERT_EQ(opener.calls.size(), 1u) << "the glide took longer than the tap window";
  EXPECT_EQ(opener.calls[0].dollName, "C");
  Tap(ScreenOf(X(c)));
  EXPECT_EQ(opener.calls.size(), 1u);
}

TEST_F(CarouselInputTest, APlaceholderInFrontGlidesButIsNeverPicked) {
  Build({});
  menu->AddLoadingPlaceholderDoll("P");
  Frames(2);
  IDollInMainMenu* placeholder = Doll(0);
  ASSERT_EQ(ring().MainDoll(), placeholder);
  // The click is refused as a pick, yet it still starts the glide to the centre.
  EXPECT_FALSE(ring().TryOnClickMainDoll(placeholder));
  EXPECT_TRUE(glide->isStartNow());
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 600));
  Frames(30);
  Tap(ScreenOf(X(placeholder)));
  EXPECT_TRUE(opener.calls.empty());
  EXPECT_TRUE(tracker.clicks.empty());
}

TEST_F(CarouselInputTest, ATapDuringAGlideTurnsItTowardThatDollWithoutPicking) {
  Build(Numbered(8));
  glide->StartMoveCoroutine(Doll(5), SidesEnum::RightSide);
  Frames(2);
  IDollInMainMenu* b = Doll(1);
  // The glide has been moving the ring for two frames, so B's place is read just before the tap.
  Tap(ScreenOf(X(b)));
  ASSERT_TRUE(engine.RunUntil([&] { return GlideDone(); }, 900));
  EXPECT_EQ(ring().MainDoll(), b);
  EXPECT_TRUE(opener.calls.empty());
}

TEST_F(CarouselInputTest, ADragStartStopsARunningGlide) {
  Build(Numbered(8));
  glide->StartMoveCoroutine(Doll(5), SidesEnum::RightSide);
  Frames(2);
  Receiver().OnBeginDrag({0, 0, 0});
  EXPECT_FALSE(glide->isStartNow());
  const float x = X(Doll(5));
  // Ten more frames would reveal a glide that only reported itself stopped while still moving the
  // dolls.
  Frames(10);
  EXPECT_FLOAT_EQ(X(Doll(5)), x);
}

}  // namespace
}  // namespace game::testing

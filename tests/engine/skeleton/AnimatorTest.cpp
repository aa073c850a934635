/*
 * Drives an Animator through the frame loop and reads back which state plays and how far it has
 * got. Time moves only through loop.Tick, in quarter seconds, and normalised time is the elapsed
 * time divided by the state's length, so the expected numbers can be worked out by counting ticks.
 * Most cases run without a skeleton, since the animator keeps its own clock; the last one connects
 * a SkeletonGraphic as its view and checks which state changes reach it.
 */
#include "engine/skeleton/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  // The registered system is what steps the animators inside a tick; the tests call no update
  // themselves.
  void SetUp() override { SkeletonAnimationSystem::Register(loop); }
  void TearDown() override { scene.Clear(); }
  Animator& Make(std::string defaultState = "") {
    GameObject& go = scene.CreateGameObject("Box");
    // The object stays inactive while the component is added and filled in, so the states and the
    // default state are in place when activation starts the animator. Adding it to an active
    // object would start it with an empty list.
    go.SetActive(false);
    auto& animator = go.AddComponent<Animator>();
    // Each entry is the name, the length in seconds and whether it loops. The lengths give easy
    // fractions of a 0.25 s tick: an eighth of "idle" and a half of "open".
    animator.states = {{"idle", 2.0f, true}, {"open", 0.5f, false}, {"snap", 0.0f, false}};
    animator.defaultState = std::move(defaultState);
    go.SetActive(true);
    return animator;
  }
  /// Frames of a quarter second each.
  void Quarters(int n) {
    // A quarter is exact in binary, so the ticks themselves add no rounding drift.
    for (int i = 0; i < n; ++i) loop.Tick(0.25);
  }
  Scene scene;
  FrameLoop loop{scene};
};

TEST_F(AnimatorTest, ThePlayingStateCountsItsNormalisedTimeFrameByFrame) {
  Animator& animator = Make();
  EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0)) << "nothing plays before the first Play";
  ASSERT_TRUE(animator.Play("open"));
  struct Step {
    int quarters;
    float normalized;
  };
  // 0.5 s long: half way after a quarter second, through after two, counting on after that.
  for (const Step& s : {Step{0, 0.0f}, Step{1, 0.5f}, Step{1, 1.0f}, Step{2, 2.0f}}) {
    // The steps add up because the state is not restarted between them: 0, 1, 2 and 4 quarters in
    // total, which is 0, 0.5, 1 and 2 lengths of 0.5 s.
    Quarters(s.quarters);
    const std::optional<AnimatorStateInfo> info = animator.GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "open");
    EXPECT_FLOAT_EQ(info->length, 0.5f);
    EXPECT_FALSE(info->loop);
    EXPECT_NEAR(info->normalizedTime, s.normalized, 1e-4f);
  }
  // Playing a state again starts it over; a looping state counts a whole number per loop.
  ASSERT_TRUE(animator.Play("idle"));
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 0.0f, 1e-6f);
  // Ten quarters are 2.5 s, and 2.5 / 2.0 = 1.25: one whole loop and a quarter of the next.
  Quarters(10);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 1.25f, 1e-4f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0)->loop);
  // A state of no length is played out at once; a layer the animator has not answers nothing.
  ASSERT_TRUE(animator.Play("snap"));
  // Dividing by a length of zero would give no usable number, so such a state reports 1 straight
  // after Play, before any tick.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 1.0f);
  EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(1));
  // The speed scales the frame time.
  animator.speed = 2;
  ASSERT_TRUE(animator.Play("idle"));
  // Two quarters at double speed count as 1 s, half of the 2 s state.
  Quarters(2);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, AnUnknownStateIsRefusedAndTheCurrentOnePlaysOn) {
  Animator& animator = Make("idle");
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0)) << "the default state plays from the start";
  Quarters(2);
  // The capture starts just before the refused call, so the warning found in it comes from that
  // call.
  ScopedLogCapture log;
  EXPECT_FALSE(animator.Play("Armature|dance"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Armature|dance'"));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0)->name, "idle");
  // 0.5 s of 2 s: the refused Play has neither restarted the state nor moved it.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  Animator& animator = Make();
  animator.Play("idle");
  Quarters(2);
  animator.SetEnabled(false);
  // Had these four ticks counted, the value would have grown by 0.5. The two after enabling must
  // carry on from 0.25, not from zero.
  Quarters(4);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 0.25f, 1e-4f);
  animator.SetEnabled(true);
  Quarters(2);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0)->normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, TheSkeletonThatDrawsItPlaysTheStatesItHas) {
  SkeletonBuilder b;
  b.AddBone("root");
  // Only "open" exists here, although the animator also knows "idle" and "snap". The last part of
  // the test depends on that gap.
  b.AddAnimation("open", 0.5f).Rotate("root", {{0, 0}, {0.5f, 90}});
  auto data = b.Build();
  ASSERT_TRUE(data) << data.error;
  GameObject& viewObject = scene.CreateGameObject("View");
  viewObject.AddComponent<RectTransform>();
  auto& view = viewObject.AddComponent<SkeletonGraphic>();
  view.skeletonData = data.data;
  // The data was assigned after the component had been added, so the runtime objects have to be
  // built explicitly before AnimationState can be used.
  view.Initialize(true);
  ASSERT_NE(view.AnimationState(), nullptr);

  Animator& animator = Make();
  animator.view = &view;
  ASSERT_TRUE(animator.Play("open"));
  ASSERT_NE(view.AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(view.AnimationState()->GetCurrent(0)->AnimationName(), "open");
  // The non-looping setting comes from the animator's own state entry, as the skeleton's animation
  // was given none.
  EXPECT_FALSE(view.AnimationState()->GetCurrent(0)->Loop());
  // A state the skeleton has no animation for leaves its drawing as it was.
  ASSERT_TRUE(animator.Play("idle"));
  EXPECT_EQ(view.AnimationState()->GetCurrent(0)->AnimationName(), "open");
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0)->name, "idle");
}

}  // namespace
}  // namespace engine

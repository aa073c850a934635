/*
 * Runs gift boxes, a lock and a grouped progress bar with rendering off. The animated tests build
 * small skeletons or animator states with known lengths, start an action that returns a task, and
 * measure in engine time when the task completes. A recurring rule is that a caller awaiting such
 * a task is not left hanging: missing, replaced, cancelled or destroyed animations complete it as
 * well. The progress test needs only a scene and a slider.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "foundation/bus/EventBus.h"
#include "foundation/buttons/GiftAnimation.h"
#include "foundation/buttons/GiftAnimation3D.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/GroupProgress.h"
#include "foundation/helpers/SpineExtensions.h"
#include "tests/support/RecordingAudio.h"

namespace game {
namespace {

engine::EngineOptions Logic() {
  engine::EngineOptions o;
  o.render = false;
  return o;
}

/// A box whose opening carries the "text" event at 0.3 s, or not at all.
std::shared_ptr<const engine::SkeletonData> Box(bool withTextEvent) {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddEvent({.name = "text"});
  b.AddAnimation("emergence", 0.5f).Rotate("root", {{0, 0}, {0.5f, 10}});
  b.AddAnimation("idle", 1.0f).Rotate("root", {{0, 0}, {1, 5}});
  // Kept in a variable because the event is added to this animation only on request; everything
  // else in the box is the same in both variants.
  auto open = b.AddAnimation("open", 1.0f);
  open.Rotate("root", {{0, 0}, {1, 90}});
  if (withTextEvent) open.Event(0.3f, "text");
  auto data = b.Build();
  EXPECT_TRUE(data) << data.error;
  return data.data;
}

class GiftTest : public ::testing::Test {
 protected:
  GiftTest() { EventBus::ResetForTests(); }
  // The bus may hold a pointer to the sounds member, so it is reset here, before the members are
  // destroyed.
  ~GiftTest() override {
    engine.scene().Clear();
    EventBus::ResetForTests();
  }
  // Builds a gift that is ready to use and points the skeleton member at its skeleton, so after a
  // second call that member refers to the newer gift.
  GiftAnimation& MakeGift(bool withTextEvent) {
    engine::GameObject& go = engine.scene().CreateGameObject("gift");
    // Inactive until skeleton data and sounds are assigned, so start-up finds them in place.
    go.SetActive(false);
    skeleton = &go.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = Box(withTextEvent);
    GiftAnimation& gift = go.AddComponent<GiftAnimation>();
    gift.skeletonGraphic = skeleton;
    gift.appearanceSound = engine::AudioClip::Silence("appear", 0.1f);
    gift.openSound = engine::AudioClip::Silence("open_box", 0.1f);
    go.SetActive(true);
    engine.Tick(1.0 / 60);  // Start: listening to the skeleton's events
    return gift;
  }
  // Measures with the engine's clock, not real time. The limit of 200 frames keeps a task that
  // does not finish from blocking the test; the checks for completion then fail.
  float SecondsUntil(const engine::Task<void>& task) {
    const double start = engine::Time::time();
    engine.RunUntil([&] { return task.IsCompleted(); }, 200);
    return static_cast<float>(engine::Time::time() - start);
  }

  engine::Engine engine{Logic()};
  engine::SkeletonAnimation* skeleton = nullptr;
  testing::RecordingAudio sounds;
};

// The sound is requested before any frame has run, and the task ends with the 0.5 s "emergence"
// animation. By then the looping "idle" is already on track 0.
TEST_F(GiftTest, ShowPlaysTheAppearanceWithItsSoundThenIdles) {
  GiftAnimation& gift = MakeGift(true);
  EventBus::Subscribe(&sounds);
  engine::Task<void> shown = gift.Show();
  EXPECT_EQ(sounds.played, std::vector<std::string>{"appear"});
  EXPECT_NEAR(SecondsUntil(shown), 0.5f, 0.05f);
  ASSERT_TRUE(shown.IsSucceeded());
  ASSERT_NE(skeleton->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0)->AnimationName(), "idle");
  EXPECT_TRUE(skeleton->AnimationState()->GetCurrent(0)->Loop());
}

// With the event the task completes at 0.3 s, in the middle of the opening; without it the full
// 1.0 s passes. Both count as success, but giftOpened becomes true only through the event.
TEST_F(GiftTest, OpenCompletesAtTheTextEventOrWhenTheOpeningEndsWithoutIt) {
  struct Case {
    bool withTextEvent;
    float completesAfter;  // seconds
  };
  for (const Case& c : {Case{true, 0.3f}, Case{false, 1.0f}}) {
    GiftAnimation& gift = MakeGift(c.withTextEvent);
    engine::Task<void> opened = gift.Open();
    EXPECT_NEAR(SecondsUntil(opened), c.completesAfter, 0.06f) << c.withTextEvent;
    EXPECT_TRUE(opened.IsSucceeded());
    EXPECT_EQ(gift.giftOpened, c.withTextEvent);
    // The task may complete well before the animation ends, so hiding is awaited separately; with
    // the event, 0.7 s of the opening are still left.
    engine.RunUntil([&] { return !skeleton->enabled(); }, 120);
    EXPECT_FALSE(skeleton->enabled()) << "the box hides once the opening is over";
    // The old gift is destroyed and given one tick to go before the next case builds its own.
    engine::Destroy(gift.gameObject());
    engine.Tick(1.0 / 60);
  }
}

// The box has no text event, so without the interruption the task would wait for the end of the
// opening. Putting another animation on the same track has to complete it within three frames.
TEST_F(GiftTest, OpenAlsoCompletesWhenTheOpeningIsReplaced) {
  GiftAnimation& gift = MakeGift(false);
  engine::Task<void> opened = gift.Open();
  engine.RunUntil([] { return false; }, 10);
  EXPECT_FALSE(opened.IsCompleted());
  skeleton->AnimationState()->SetAnimation(0, "idle", true);  // interrupts the opening
  engine.RunUntil([&] { return opened.IsCompleted(); }, 3);
  EXPECT_TRUE(opened.IsSucceeded());
}

TEST_F(GiftTest, PlayAnimationAwaitNeverFails) {
  // Needed only for the skeleton it creates, which the calls below play on directly.
  GiftAnimation& gift = MakeGift(true);
  (void)gift;
  // No skeleton, or a name the skeleton lacks: complete at once.
  EXPECT_TRUE(SpineExtensions::PlayAnimationAwait(static_cast<engine::SkeletonAnimation*>(nullptr), "open", false, 0)
                  .IsSucceeded());
  {
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(SpineExtensions::PlayAnimationAwait(skeleton, "missing", false, 0).IsSucceeded());
  }
  // Cancelled: completes at once without raising, and a later completion changes nothing.
  engine::CancellationTokenSource cancel;
  engine::Task<void> playing = SpineExtensions::PlayAnimationAwait(skeleton, "open", false, 0, cancel.Token());
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(playing.IsCompleted());
  cancel.Cancel();
  EXPECT_TRUE(playing.IsSucceeded());
  engine.RunUntil([] { return false; }, 80);
  EXPECT_TRUE(playing.IsSucceeded());
  // A looping animation completes at its first play-through.
  engine::Task<void> loop = SpineExtensions::PlayAnimationAwait(skeleton, "emergence", true, 0);
  EXPECT_NEAR(SecondsUntil(loop), 0.5f, 0.05f);
}

// The box on a state animator (idle 1 s looping, open 0.8 s) with a 0.4 s skeletal glow.
class Gift3DTest : public ::testing::Test {
 protected:
  Gift3DTest() { EventBus::ResetForTests(); }
  ~Gift3DTest() override {
    engine.scene().Clear();
    EventBus::ResetForTests();
  }
  // Builds the box with its glow as a child object. Leaving out the open state lets a test ask for
  // an animation the animator does not have.
  GiftAnimation3D& MakeGift(bool withOpenState) {
    engine::GameObject& go = engine.scene().CreateGameObject("gift3d");
    go.SetActive(false);
    animator = &go.AddComponent<engine::Animator>();
    animator->states = {{"Armature|idle", 1.0f, true}};
    if (withOpenState) animator->states.push_back({"Armature|open", 0.8f, false});
    engine::GameObject& glowObject = engine.scene().CreateGameObject("glow", &go.transform());
    glowObject.AddComponent<engine::RectTransform>();
    glow = &glowObject.AddComponent<engine::SkeletonGraphic>();
    engine::SkeletonBuilder b;
    b.AddBone("root");
    b.AddAnimation("glow", 0.4f).Rotate("root", {{0, 0}, {0.4f, 30}});
    auto data = b.Build();
    EXPECT_TRUE(data) << data.error;
    glow->skeletonData = data.data;
    // Starts hidden, so finding it enabled later proves that Open switched it on.
    glow->SetEnabled(false);
    GiftAnimation3D& gift = go.AddComponent<GiftAnimation3D>();
    gift.animationController = animator;
    gift.glowAnimation = glow;
    go.SetActive(true);
    engine.Tick(1.0 / 60);
    return gift;
  }
  // Takes a condition instead of a task, since these tests also wait for the glow to hide.
  float SecondsUntil(const std::function<bool()>& done) {
    const double start = engine::Time::time();
    engine.RunUntil(done, 200);
    return static_cast<float>(engine::Time::time() - start);
  }

  engine::Engine engine{Logic()};
  engine::Animator* animator = nullptr;
  engine::SkeletonGraphic* glow = nullptr;
};

TEST_F(Gift3DTest, ShowIdlesAndOpenCompletesWhenTheOpeningHasPlayedThrough) {
  GiftAnimation3D& gift = MakeGift(true);
  // No state is current before Show, so the idle state found next was started by it.
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0));
  gift.Show();
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0)->name, "Armature|idle");

  engine::Task<void> opened = gift.Open();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0)->name, "Armature|open");
  EXPECT_TRUE(glow->enabled()) << "the glow shows while the box opens";
  ASSERT_NE(glow->AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(glow->AnimationState()->GetCurrent(0)->AnimationName(), "glow");
  // The glow (0.4 s) is over first and hides; the box completes at 0.8 s.
  EXPECT_NEAR(SecondsUntil([&] { return !glow->enabled(); }), 0.4f, 0.06f);
  EXPECT_FALSE(opened.IsCompleted());
  // Measured from the moment the glow hid: 0.4 s + 0.4 s gives the 0.8 s of the opening.
  EXPECT_NEAR(SecondsUntil([&] { return opened.IsCompleted(); }), 0.4f, 0.06f);
  EXPECT_TRUE(opened.IsSucceeded());
  // A normalized time of 1 means that the state has been played through once.
  EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0)->normalizedTime, 1.0f);
}

TEST_F(Gift3DTest, OpenNeverLeavesItsCallerWaiting) {
  // No opening state in the animator: done at once (the animator says which state is missing).
  {
    GiftAnimation3D& gift = MakeGift(false);
    engine::ScopedLogCapture log;
    engine::Task<void> opened = gift.Open();
    EXPECT_TRUE(opened.IsCompleted());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no state 'Armature|open'"));
    engine::Destroy(gift.gameObject());
    engine.Tick(1.0 / 60);
  }
  // Another state played over the opening ends the wait, and so does the animator going.
  {
    GiftAnimation3D& gift = MakeGift(true);
    engine::Task<void> opened = gift.Open();
    engine.RunUntil([] { return false; }, 10);
    EXPECT_FALSE(opened.IsCompleted());
    // Show puts the idle state in place of the opening, which ends the wait early and still counts
    // as success.
    gift.Show();
    engine.RunUntil([&] { return opened.IsCompleted(); }, 3);
    EXPECT_TRUE(opened.IsSucceeded());
    engine::Task<void> again = gift.Open();
    engine.RunUntil([] { return false; }, 5);
    // Only the animator goes; the gift remains and has to notice that there is nothing left to
    // wait for.
    engine::Destroy(*animator);
    engine.RunUntil([&] { return again.IsCompleted(); }, 3);
    EXPECT_TRUE(again.IsSucceeded());
  }
}

// Open shows the skeleton, plays the opening and hides it again before the task completes. It also
// leaves track 0 empty.
TEST(LockAnimationTest, OpensOnceAndHides) {
  EventBus::ResetForTests();
  engine::Engine engine{Logic()};
  engine::GameObject& go = engine.scene().CreateGameObject("lock");
  go.SetActive(false);
  auto& skeleton = go.AddComponent<engine::SkeletonAnimation>();
  skeleton.skeletonData = Box(false);
  auto& lock = go.AddComponent<LockAnimation>();
  lock.skeletonGraphic = &skeleton;
  go.SetActive(true);
  // Disabled by hand so that the check after Open shows that Open itself enables it.
  skeleton.SetEnabled(false);
  engine::Task<void> opened = lock.Open();
  EXPECT_TRUE(skeleton.enabled());
  EXPECT_TRUE(engine.RunUntil([&] { return opened.IsCompleted(); }, 90));
  EXPECT_FALSE(skeleton.enabled());
  EXPECT_EQ(skeleton.AnimationState()->GetCurrent(0), nullptr);
  engine.scene().Clear();
}

// The slider's maximum is the sum of the weights, here 1 + 3 = 4, and each group adds its weight
// times its finished fraction.
TEST(GroupProgressTest, EachGroupFillsItsWeightsShare) {
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::GameObject& go = scene.CreateGameObject("progress");
  auto& slider = go.AddComponent<engine::Slider>();
  auto& progress = go.AddComponent<GroupProgress>();
  progress.slider = &slider;
  progress.SetupGroups({{"configs", 1}, {"dolls", 3}});
  EXPECT_FLOAT_EQ(slider.maxValue(), 4);
  EXPECT_FLOAT_EQ(slider.value(), 0);

  progress.SetSubgroupCount("dolls", 3);
  progress.IncrementCompletedSubGroupProgress("dolls");
  progress.ReportSubGroupProgress("dolls", 0.5f);
  // One finished subgroup plus half of the next is 1.5 of 3; times the weight 3 that moves the bar
  // by 1.5.
  EXPECT_FLOAT_EQ(slider.value(), 3 * (1.5f / 3));
  progress.ReportGroupProgress("configs", 1.5f);  // clamped to the whole of the current subgroup
  EXPECT_FLOAT_EQ(progress.Groups().at("configs").SubgroupLastElementValue, 1);
  EXPECT_FLOAT_EQ(slider.value(), 1 + 1.5f);

  // More completions than subgroups: the group's value passes 1; the slider caps the bar.
  for (int i = 0; i < 4; ++i) progress.IncrementCompletedSubGroupProgress("dolls");
  EXPECT_GT(progress.Groups().at("dolls").GroupValue(), 1);
  EXPECT_FLOAT_EQ(slider.value(), 4);

  progress.AddGroup("pets", 2);  // a fresh group: one subgroup, nothing done
  // The new weight raises the maximum from 4 to 6.
  EXPECT_FLOAT_EQ(slider.maxValue(), 6);
  progress.SetSubgroupCount("pets", 0);  // nothing to do counts as done
  EXPECT_FLOAT_EQ(progress.Groups().at("pets").GroupValue(), 1);

  // Logging is switched on so that the message about the unknown group reaches the capture.
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture capture;
  progress.IncrementCompletedSubGroupProgress("missing");
  EXPECT_TRUE(capture.Contains("GroupProgress: group 'missing' not found."));
  progress.ClearGroups();
  EXPECT_FLOAT_EQ(slider.maxValue(), 0);
}

}  // namespace
}  // namespace game

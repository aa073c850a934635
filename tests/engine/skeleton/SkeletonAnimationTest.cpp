// The world skeleton component in a scene: stepped by the frame's animation stage, drawn through the
// atlas at its object's placement, rebuilt from new data, and its bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAnimationSystem.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "tests/engine/skeleton/RenderFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using test::kBlack;
using test::kBlue;
using test::kRed;

// root ── body (0, 0)
// slots: left (20 x 20 "red" at x -25, can show "blue"), right (20 x 20 "blue" at x +25).
std::shared_ptr<const SkeletonData> MakeTwoSquares() {
  SkeletonBuilder b;
  // The left slot hangs off "body" and the right one off "root", so "slide", which moves only
  // "body", leaves the right square in place as a fixed reference.
  b.AddBone("root").AddBone("body", "root");
  b.AddSlot("left", "body", Color::White(), "left_red").AddSlot("right", "root", Color::White(), "right");
  b.AddRegion("left", {.name = "left_red", .region = "red", .x = -25, .width = 20, .height = 20});
  b.AddRegion("left", {.name = "left_blue", .region = "blue", .x = -25, .width = 20, .height = 20});
  b.AddRegion("left", {.name = "left_white", .region = "white", .x = -25, .width = 20, .height = 20});
  b.AddRegion("right", {.name = "right", .region = "blue", .x = 25, .width = 20, .height = 20});
  b.AddEvent({.name = "text"});
  b.AddAnimation("slide", 1.0f).Translate("body", {{0, 0, 0}, {1, 20, 0}});
  b.AddAnimation("swap", 1.0f).Attachment("left", {{0, "left_blue"}});
  // Both events lie inside the first 0.25 s, so a single tick of that length crosses them and
  // their order can be observed.
  b.AddAnimation("talk", 1.0f).Event(0.1f, "text", {.stringValue = "a"}).Event(0.2f, "text", {.stringValue = "b"});
  SkeletonDataResult r = b.Build();
  // The gtest ASSERT macros return without a value and so cannot be used in a function that
  // returns one. Throwing stops the calling test just as early and keeps the builder's message.
  if (!r) throw std::runtime_error(r.error);
  return r.data;
}

// One white square of 40 x 40 at the origin, and an animation the other data does not have.
std::shared_ptr<const SkeletonData> MakeOneSquare() {
  SkeletonBuilder b;
  b.AddBone("root");
  b.AddSlot("only", "root", Color::White(), "only");
  b.AddRegion("only", {.name = "only", .region = "white", .width = 40, .height = 40});
  // The two equal rotation keys keep the square still, so it can be drawn at any time with the
  // same result.
  b.AddAnimation("idle", 2.0f).Rotate("root", {{0, 0}, {2, 0}});
  SkeletonDataResult r = b.Build();
  if (!r) throw std::runtime_error(r.error);
  return r.data;
}

// Holds a scene with its frame loop and a headless picture. Time passes only when a test ticks the
// loop, and pixels appear only when it calls Draw, so the two can be checked separately.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() { SkeletonAnimationSystem::Register(loop); }

  SkeletonAnimation& Add(std::shared_ptr<const SkeletonData> data, std::string animation = {}) {
    auto& c = scene.CreateGameObject("doll").AddComponent<SkeletonAnimation>();
    // The name goes in before the data because SetSkeletonData builds the animation state and
    // starts the named animation. Set afterwards, it would not be playing when the test begins.
    c.animationName = std::move(animation);
    c.SetSkeletonData(std::move(data), atlas);
    return c;
  }
  std::shared_ptr<Texture> Draw(SkeletonAnimation& c) {
    // A new list for every shot keeps the draws of an earlier pose out of the picture. Nothing is
    // stepped here, so the shot shows the skeleton as it stands.
    DrawList list;
    c.Submit(list, picture.Camera());
    return picture.Draw(list);
  }

  std::shared_ptr<SpriteAtlas> atlas = test::MakeColourAtlas();
  test::Picture picture;
  Scene scene;
  // The loop is constructed from the scene and therefore has to be declared after it.
  FrameLoop loop{scene};
};

TEST_F(SkeletonAnimationTest, DrawsEachRegionWithItsAtlasSpriteWhereTheObjectIs) {
  ASSERT_TRUE(picture.Ok());
  SkeletonAnimation& c = Add(MakeTwoSquares());
  auto shot = Draw(c);
  // The origin falls on pixel 50 and one skeleton unit is one pixel, so the squares at x -25 and
  // +25 have their centres at 25 and 75. They cover y 40 to 60, which leaves pixel row 30 black.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), kRed));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 75, 50), kBlue));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 50, 50), kBlack));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 30), kBlack)) << "the square is 20 pixels tall";

  c.transform().SetPosition({0.1f, 0.2f, 0});  // 10 pixels right, 20 up
  shot = Draw(c);
  // The target's rows count downwards, so moving up by 20 pixels takes the centre from row 50 to
  // row 30.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 35, 30), kRed));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), kBlack));
}

TEST_F(SkeletonAnimationTest, TheFramesAnimationStageMovesTheBones) {
  ASSERT_TRUE(picture.Ok());
  SkeletonAnimation& c = Add(MakeTwoSquares(), "slide");
  loop.Run(4, 0.125);  // half a second: the left square has moved 10 pixels right
  auto shot = Draw(c);
  // The left square covered x 15 to 35 and now covers 25 to 45. Pixel 18 has just been left and
  // pixel 42 just reached, so the pair pins the shift from both sides.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 18, 50), kBlack));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 42, 50), kRed));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 75, 50), kBlue)) << "the right square hangs off the unanimated root";
}

TEST_F(SkeletonAnimationTest, AttachmentAndColourChangesShowInTheDrawing) {
  ASSERT_TRUE(picture.Ok());
  SkeletonAnimation& c = Add(MakeTwoSquares());
  // A change made directly on the skeleton, and the colour then expected at the centre of the left
  // square.
  struct Case {
    const char* what;
    std::function<void(engine::Skeleton&)> change;
    Color32 expected;
  };
  const std::vector<Case> cases = {
      {"swap to the blue region", [](engine::Skeleton& s) { ASSERT_TRUE(s.SetAttachment("left", "left_blue")); }, kBlue},
      {"clear the slot", [](engine::Skeleton& s) { ASSERT_TRUE(s.ClearAttachment("left")); }, kBlack},
      {"white region tinted green",
       [](engine::Skeleton& s) {
         // White is used because a tint multiplies the texture: green on the red region would come
         // out black and look like an empty slot.
         ASSERT_TRUE(s.SetAttachment("left", "left_white"));
         s.FindSlot("left")->SetColor(Color::Green());
       },
       {0, 255, 0, 255}},
  };
  for (const Case& k : cases) {
    // All cases share one skeleton, so each starts from the setup pose; otherwise the cleared slot
    // or the tint would carry over into the next case.
    c.Skeleton()->SetToSetupPose();
    k.change(*c.Skeleton());
    auto shot = Draw(c);
    EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), k.expected)) << k.what;
    EXPECT_TRUE(NearColor(AtTarget(*shot, 75, 50), kBlue)) << k.what << ": the other slot is untouched";
  }
}

TEST_F(SkeletonAnimationTest, ResetAnimationShowsTheFirstPoseWithoutAFrame) {
  ASSERT_TRUE(picture.Ok());
  SkeletonAnimation& c = Add(MakeTwoSquares());
  TrackEntry& entry = c.SetLoopingAnimation("swap");
  EXPECT_TRUE(entry.Loop());
  // Choosing an animation only queues it on the track. The pose stays as it was until a frame or
  // ResetAnimation applies it.
  EXPECT_EQ(c.Skeleton()->FindSlot("left")->Attachment()->name, "left_red") << "nothing is applied yet";
  c.ResetAnimation();
  EXPECT_EQ(c.Skeleton()->FindSlot("left")->Attachment()->name, "left_blue");
  // No tick has run up to here, so the blue pixel can only come from the pose that ResetAnimation
  // applied.
  EXPECT_TRUE(NearColor(AtTarget(*Draw(c), 25, 50), kBlue));
  EXPECT_FLOAT_EQ(c.CurrentAnimationDuration(), 1.0f);
}

TEST_F(SkeletonAnimationTest, AMissingAnimationIsAnErrorNamingIt) {
  SkeletonAnimation& c = Add(MakeTwoSquares(), "slide");
  try {
    c.SetLoopingAnimation("dance");
    // Reached only when the call did not throw, so a silent acceptance fails the test as well. An
    // exception of another type is not caught here and fails it too.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("'dance'"));
  }
  EXPECT_EQ(c.AnimationState()->GetCurrent(0)->AnimationName(), "slide") << "the playing animation stays";

  auto& empty = scene.CreateGameObject("empty").AddComponent<SkeletonAnimation>();
  // Without data there is nothing to search, so the call is an error of usage rather than an
  // unknown name. Asking for the duration is allowed in the same state and gives 0.
  EXPECT_THROW(empty.SetLoopingAnimation("slide"), std::logic_error);
  EXPECT_FLOAT_EQ(empty.CurrentAnimationDuration(), 0.0f);
}

TEST_F(SkeletonAnimationTest, EventsReachListenersInOrderDuringTheAnimationStage) {
  SkeletonAnimation& c = Add(MakeTwoSquares(), "talk");
  std::vector<std::string> journal;
  // The probes write to the same journal from the stages before and after the animation stage, so
  // the position of the events between them shows when they were sent.
  loop.AddSystem(FrameStage::Tweens, "probe", [&] { journal.push_back("tweens"); });
  loop.AddSystem(FrameStage::LateUpdate, "probe", [&] { journal.push_back("late"); });
  // The journal keeps only the text, copied into a string of its own, so nothing here refers to
  // the event after the callback returns.
  c.AnimationState()->AddListener(
      {.event = [&](TrackEntry&, const Event& e) { journal.push_back("event " + std::string(e.stringValue)); }});
  loop.Tick(0.25);
  EXPECT_THAT(journal, ElementsAre("tweens", "event a", "event b", "late"));
}

TEST_F(SkeletonAnimationTest, TimeScaleAndUnscaledTime) {
  struct Case {
    float componentScale;
    bool unscaled;
    float gameTimeScale;
    float expectedTrackTime;
  };
  // A tick is 0.25 s. The component's scale always applies, giving 0.25 * 2 = 0.5, while the
  // game's scale counts only for scaled time. In the last case 0.25 * 0.5 = 0.125 shows that the
  // game's 0.5 was left out; with both scales it would be 0.0625.
  for (const Case k : {Case{1, false, 1, 0.25f}, Case{2, false, 1, 0.5f}, Case{1, false, 0, 0},
                       Case{1, true, 0, 0.25f}, Case{0.5f, true, 0.5f, 0.125f}}) {
    SkeletonAnimation& c = Add(MakeTwoSquares(), "slide");
    c.timeScale = k.componentScale;
    c.unscaledTime = k.unscaled;
    // The scale stays on the loop from one case to the next, so every case sets it again, even
    // when it is 1.
    loop.SetTimeScale(k.gameTimeScale);
    loop.Tick(0.25);
    EXPECT_FLOAT_EQ(c.AnimationState()->GetCurrent(0)->TrackTime(), k.expectedTrackTime)
        << "scale " << k.componentScale << " unscaled " << k.unscaled << " game " << k.gameTimeScale;
    // Removes the component at once, so the following case ticks a scene that holds only its own
    // skeleton.
    scene.DestroyImmediate(c.gameObject());
  }
}

TEST_F(SkeletonAnimationTest, DisabledOrHiddenSkeletons) {
  SkeletonAnimation& c = Add(MakeTwoSquares(), "slide");
  c.SetEnabled(false);
  loop.Tick(0.25);
  EXPECT_FLOAT_EQ(c.AnimationState()->GetCurrent(0)->TrackTime(), 0) << "a disabled component is not stepped";
  // The count covers only components the system would step, so a disabled one is missing from it
  // although it still exists in the scene.
  EXPECT_EQ(SkeletonAnimationSystem::CountIn(scene), 0u);

  c.SetEnabled(true);
  c.visible = false;
  loop.Tick(0.25);
  // The track shows one tick, not two: the time spent disabled is not made up afterwards.
  EXPECT_FLOAT_EQ(c.AnimationState()->GetCurrent(0)->TrackTime(), 0.25f) << "a hidden one still animates";
  DrawList list;
  c.Submit(list, picture.Camera());
  // Hiding takes effect at submission. No draw is recorded and no bounds are given, although the
  // component goes on animating.
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(c.GetBounds().has_value());
}

TEST_F(SkeletonAnimationTest, NewDataRebuildsEverythingFromScratch) {
  ASSERT_TRUE(picture.Ok());
  SkeletonAnimation& c = Add(MakeTwoSquares(), "talk");
  int oldEvents = 0;
  c.AnimationState()->AddListener({.event = [&](TrackEntry&, const Event&) { ++oldEvents; }});
  // A change by hand marks the current skeleton. Whether it survives tells a kept skeleton from a
  // rebuilt one.
  c.Skeleton()->SetAttachment("left", "left_blue");

  c.Initialize(false);
  EXPECT_EQ(c.Skeleton()->FindSlot("left")->Attachment()->name, "left_blue") << "without overwrite nothing changes";
  c.Initialize(true);
  EXPECT_EQ(c.Skeleton()->FindSlot("left")->Attachment()->name, "left_red") << "overwrite starts from setup";

  // Name and data change together, name first. The new data has no "talk", so the rebuild has to
  // find "idle" already set.
  c.animationName = "idle";
  c.SetSkeletonData(MakeOneSquare(), atlas);
  loop.Tick(0.25);
  EXPECT_EQ(oldEvents, 0) << "the old state's listener is gone with it";
  // Looking up a slot of the old data gives null, which shows that the skeleton follows the new
  // data.
  EXPECT_EQ(c.Skeleton()->FindSlot("left"), nullptr);
  ASSERT_NE(c.AnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(c.AnimationState()->GetCurrent(0)->AnimationName(), "idle");
  auto shot = Draw(c);
  // The new square is 40 pixels wide and covers 30 to 70, so the centre is white and pixel 25,
  // where the red square used to be, is empty.
  EXPECT_TRUE(NearColor(AtTarget(*shot, 50, 50), {255, 255, 255, 255}));
  EXPECT_TRUE(NearColor(AtTarget(*shot, 25, 50), kBlack));
}

TEST_F(SkeletonAnimationTest, RebuildingFromInsideACallbackIsSafe) {
  SkeletonAnimation& c = Add(MakeTwoSquares(), "talk");
  // Built outside the callback and kept here, so the check below can compare the address of the
  // data in use with it.
  auto replacement = MakeOneSquare();
  std::vector<std::string> seen;
  c.AnimationState()->AddListener({.event = [&](TrackEntry&, const Event& e) {
    seen.emplace_back(e.stringValue);
    // Only the first event swaps the data; a rebuild on each event would replace the skeleton
    // again. The swap happens while the old animation state is still sending its events, so that
    // state has to last until its call returns.
    if (seen.size() == 1) {
      c.animationName = "idle";
      c.SetSkeletonData(replacement, atlas);
    }
  }});
  loop.Tick(0.25);
  // A second tick steps the replacement, which shows that it works after being put in place during
  // the first.
  loop.Tick(0.25);
  // Only the first entry is checked. Whether "b" still arrives from the old state after the swap
  // is left open.
  EXPECT_EQ(seen.front(), "a");
  EXPECT_EQ(&c.Skeleton()->Data(), replacement.get());
  EXPECT_NE(c.Skeleton()->FindSlot("only"), nullptr);
}

TEST_F(SkeletonAnimationTest, BoundsAreTheSkeletonsBoxInWorldSpace) {
  SkeletonAnimation& c = Add(MakeTwoSquares());
  c.transform().SetPosition({1, 2, 3});
  c.transform().SetLocalScale({2, 2, 1});
  // Skeleton box: x -35..35, y -10..10 (pixels) -> 0.02 units per pixel after the object's scale.
  const std::optional<Bounds> b = c.GetBounds();
  ASSERT_TRUE(b.has_value());
  // Half the box's width is 35 pixels, 35 * 0.02 = 0.7, and half its height is 10 pixels, 10 *
  // 0.02 = 0.2. Both are measured from the object's position (1, 2).
  EXPECT_NEAR(b->min().x, 1 - 0.7f, 1e-5f);
  EXPECT_NEAR(b->max().x, 1 + 0.7f, 1e-5f);
  EXPECT_NEAR(b->min().y, 2 - 0.2f, 1e-5f);
  EXPECT_NEAR(b->max().y, 2 + 0.2f, 1e-5f);
  EXPECT_NEAR(b->center.z, 3, 1e-5f);

  c.Skeleton()->ClearAttachment("left");
  c.Skeleton()->ClearAttachment("right");
  EXPECT_FALSE(c.GetBounds().has_value()) << "nothing shown, nothing to bound";
}

TEST_F(SkeletonAnimationTest, ARegionMissingFromTheAtlasIsSkippedWithOneWarning) {
  ScopedLogCapture log;
  auto partial = std::make_shared<SpriteAtlas>("partial");
  // Only "red" is carried over, so the right square's "blue" cannot be found.
  partial->Add(atlas->GetSprite("red"));
  auto& c = scene.CreateGameObject("doll").AddComponent<SkeletonAnimation>();
  c.SetSkeletonData(MakeTwoSquares(), partial);
  DrawList list;
  c.Submit(list, picture.Camera());
  c.Submit(list, picture.Camera());
  // Each submission adds the one square that has a sprite; the missing region does not stop the
  // rest from being drawn.
  EXPECT_EQ(list.Count(), 2u) << "the red square, twice";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'blue'"));
  // Two submissions with the same gap must give a single warning, since a visible skeleton is
  // submitted frame after frame and would otherwise flood the log.
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const ScopedLogCapture::Line& l) { return l.level == LogLevel::Warning; }),
            1);

  c.atlas = atlas;  // a new atlas is looked up afresh
  list.Clear();
  // One submission now gives two draws, one for each square. A remembered failure for "blue" would
  // leave the count at 1.
  c.Submit(list, picture.Camera());
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(SkeletonAnimationTest, ATemplateCloneBuildsItsOwnSkeletonAtAwake) {
  GameObject& prefab = scene.CreateTemplate("doll");
  auto& original = prefab.AddComponent<SkeletonAnimation>();
  // The fields are assigned directly instead of through SetSkeletonData, so the template holds
  // only the settings its clones copy and builds no runtime of its own.
  original.skeletonData = MakeTwoSquares();
  original.atlas = atlas;
  original.animationName = "swap";
  original.sortingOrder = 7;
  EXPECT_FALSE(original.IsValid()) << "templates are never awoken";

  // Instantiating wakes the clone, and waking is what builds its skeleton and animation state from
  // the copied fields.
  auto& a = scene.Instantiate(original);
  auto& b = scene.Instantiate(original);
  ASSERT_TRUE(a.IsValid());
  ASSERT_TRUE(b.IsValid());
  EXPECT_NE(a.Skeleton(), b.Skeleton());
  EXPECT_EQ(a.sortingOrder, 7);
  EXPECT_EQ(a.AnimationState()->GetCurrent(0)->AnimationName(), "swap");
  // "swap" has its key at time 0, so the pose is blue already, without a tick. The setup pose
  // would show "left_red".
  EXPECT_EQ(a.Skeleton()->FindSlot("left")->Attachment()->name, "left_blue") << "the start pose is applied";
  // A change on one clone must not show on the other: they share the data but not the skeleton
  // posed from it.
  b.Skeleton()->ClearAttachment("left");
  EXPECT_TRUE(a.Skeleton()->FindSlot("left")->HasAttachment());
}

}  // namespace
}  // namespace engine

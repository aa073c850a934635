/*
 * Samples keyframed animations onto a skeleton at chosen times and compares the bones, attachments
 * and colours that come out. The cases build a skeleton, from the shared doll or with
 * SkeletonBuilder, look an animation up in its data and call Apply with an absolute time, so no
 * frame loop or animation state takes part. Apply writes into the live skeleton, which is why some
 * cases apply twice to the same one and look at what the earlier pose left behind. The last tests
 * check Curve, first alone and then on a rotation key.
 */
#include "engine/skeleton/Animation.h"

#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/TestSkeletons.h"

namespace engine {
namespace {

// One sample: the time in seconds, the bone to look at, and the local values it must hold then.
// These are full values with the setup pose already included, so the hip reads y 15 when its setup
// y of 10 meets a keyed offset of 5.
struct BonePoseCase {
  float time;
  const char* bone;
  float x, y, rotation, scaleX, scaleY;
};

class WaveSampling : public ::testing::TestWithParam<BonePoseCase> {};

// "wave": arm rotation 0 -> 90 -> 0 (linear), hip translation stepped to (5, 5) at 0.5,
// arm scale (1, 1) -> (2, 3) over the second. Setup: hip at (0, 10), arm at (10, 0).
TEST_P(WaveSampling, BonesTakeTheKeyedValuesAtSampleTimes) {
  const BonePoseCase& c = GetParam();
  Skeleton skeleton(test::MakeDoll());
  // Each case has a fresh skeleton, so the sampled pose depends on this one time and not on an
  // earlier Apply.
  skeleton.Data().FindAnimation("wave")->Apply(skeleton, c.time);
  const Bone* bone = skeleton.FindBone(c.bone);
  ASSERT_NE(bone, nullptr);
  EXPECT_NEAR(bone->x, c.x, 1e-4f);
  EXPECT_NEAR(bone->y, c.y, 1e-4f);
  EXPECT_NEAR(bone->rotation, c.rotation, 1e-4f);
  EXPECT_NEAR(bone->scaleX, c.scaleX, 1e-4f);
  EXPECT_NEAR(bone->scaleY, c.scaleY, 1e-4f);
}

// At 0.25 the arm is half way to the 90 degree key at 0.5, hence 45, while its scale has run a
// quarter of the whole second: 1 + 0.25 * 1 = 1.25 and 1 + 0.25 * 2 = 1.5. The hip samples at
// 0.499 and 0.5 sit on both sides of the step, so a blended translation would fail at the first of
// them.
INSTANTIATE_TEST_SUITE_P(SkeletonTimelines, WaveSampling,
                         ::testing::Values(BonePoseCase{0, "arm", 10, 0, 0, 1, 1},
                                           BonePoseCase{0.25f, "arm", 10, 0, 45, 1.25f, 1.5f},
                                           BonePoseCase{0.5f, "arm", 10, 0, 90, 1.5f, 2},
                                           BonePoseCase{0.75f, "arm", 10, 0, 45, 1.75f, 2.5f},
                                           BonePoseCase{1, "arm", 10, 0, 0, 2, 3},
                                           // Stepped: holds the first key until the second.
                                           BonePoseCase{0.25f, "hip", 0, 10, 0, 1, 1},
                                           BonePoseCase{0.499f, "hip", 0, 10, 0, 1, 1},
                                           BonePoseCase{0.5f, "hip", 5, 15, 0, 1, 1},
                                           // Past the last key the value holds.
                                           BonePoseCase{0.9f, "hip", 5, 15, 0, 1, 1}));

TEST(SkeletonAnimationTest, ValuesAreRelativeToTheSetupPose) {
  SkeletonBuilder b;
  b.AddBone("root", {}, {.x = 3, .y = 4, .rotation = 10, .scaleX = 2, .scaleY = 0.5f});
  // A single key at time 0 holds from there on, so the sample at 0.5 sees exactly the keyed values
  // without interpolation.
  b.AddAnimation("a", 1.0f).Rotate("root", {{0, 20}}).Translate("root", {{0, 1, 1}}).Scale("root", {{0, 3, 2}});
  auto data = b.Build();
  ASSERT_TRUE(data) << data.error;
  Skeleton skeleton(data.data);
  data.data->FindAnimation("a")->Apply(skeleton, 0.5f);
  const Bone& root = skeleton.Bones()[0];
  // Rotation and translation are added to the setup value, scale is multiplied with it: 10 + 20 =
  // 30, 3 + 1 = 4, 4 + 1 = 5, but 2 * 3 = 6 and 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(root.rotation, 30);
  EXPECT_FLOAT_EQ(root.x, 4);
  EXPECT_FLOAT_EQ(root.y, 5);
  EXPECT_FLOAT_EQ(root.scaleX, 6);
  EXPECT_FLOAT_EQ(root.scaleY, 1);
}

TEST(SkeletonAnimationTest, BeforeTheFirstKeyThePropertyShowsItsSetupValue) {
  SkeletonBuilder b;
  b.AddBone("root", {}, {.rotation = 5});
  b.AddSlot("s", "root", Color::White(), "a");
  b.AddRegion("s", {.name = "a", .width = 1, .height = 1});
  b.AddRegion("s", {.name = "b", .width = 1, .height = 1});
  b.AddAnimation("late", 1.0f)
      .Rotate("root", {{0.5f, 40}})
      .Attachment("s", {{0.5f, "b"}})
      .Tint("s", {{0.5f, Color::Red()}});
  auto data = b.Build();
  ASSERT_TRUE(data) << data.error;
  Skeleton skeleton(data.data);
  const Animation& late = *data.data->FindAnimation("late");
  // Going past the keys first makes the pose differ from setup. The sample at 0.2 then has to
  // write the setup values back; leaving the properties alone before their first key would keep 45
  // degrees and "b".
  late.Apply(skeleton, 0.7f);
  EXPECT_FLOAT_EQ(skeleton.Bones()[0].rotation, 45);
  EXPECT_EQ(skeleton.Slots()[0].Attachment()->name, "b");
  late.Apply(skeleton, 0.2f);
  EXPECT_FLOAT_EQ(skeleton.Bones()[0].rotation, 5);
  EXPECT_EQ(skeleton.Slots()[0].Attachment()->name, "a");
  EXPECT_EQ(skeleton.Slots()[0].GetColor(), Color::White());
}

TEST(SkeletonAnimationTest, AttachmentAndColourTimelinesSwapAndTint) {
  Skeleton skeleton(test::MakeDoll());
  const Animation& swap = *skeleton.Data().FindAnimation("swap");
  Slot& body = *skeleton.FindSlot("body");
  Slot& hand = *skeleton.FindSlot("hand");

  swap.Apply(skeleton, 0.1f);
  ASSERT_TRUE(body.HasAttachment());
  EXPECT_EQ(body.Attachment()->name, "body_2");
  // The attachment's name and the atlas region it draws are separate strings, so both are checked.
  EXPECT_EQ(body.Attachment()->region, "body_alt");

  // By 0.5 the slot has been emptied again, and the hand's colour is half way to the fully clear
  // one expected at 1.0.
  swap.Apply(skeleton, 0.5f);
  EXPECT_FALSE(body.HasAttachment());
  const Color tint = hand.GetColor();
  EXPECT_NEAR(tint.r, 0.5f, 1e-5f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-5f);

  swap.Apply(skeleton, 1.0f);
  EXPECT_EQ(hand.GetColor(), Color::Clear());
}

TEST(SkeletonAnimationTest, ResetPutsOnlyKeyedPropertiesBackToSetup) {
  Skeleton skeleton(test::MakeDoll());
  // These two changes are made by hand and must outlive the reset. The hip is the sharper case:
  // "wave" keys its translation but not its rotation, so the reset has to work per property and
  // not per bone.
  skeleton.FindBone("hip")->rotation = 33;  // not keyed by "wave"
  skeleton.FindSlot("hat")->SetAttachment("hat");
  const Animation& wave = *skeleton.Data().FindAnimation("wave");
  wave.Apply(skeleton, 0.5f);
  wave.ResetKeyedToSetup(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0);
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->scaleX, 1);
  EXPECT_FLOAT_EQ(skeleton.FindBone("hip")->x, 0);
  EXPECT_FLOAT_EQ(skeleton.FindBone("hip")->rotation, 33);
  EXPECT_TRUE(skeleton.FindSlot("hat")->HasAttachment());
}

TEST(SkeletonCurveTest, BezierKeepsEndsAndBendsTheMiddle) {
  // The control points mirror each other around (0.5, 0.5), so the curve must pass through that
  // middle, lying below the straight line before it and above it afterwards.
  const Curve easeInOut = Curve::Bezier(0.42f, 0, 0.58f, 1);
  EXPECT_NEAR(easeInOut.Apply(0), 0, 1e-4f);
  EXPECT_NEAR(easeInOut.Apply(1), 1, 1e-4f);
  EXPECT_NEAR(easeInOut.Apply(0.5f), 0.5f, 1e-3f);
  EXPECT_LT(easeInOut.Apply(0.2f), 0.2f);
  EXPECT_GT(easeInOut.Apply(0.8f), 0.8f);
  // Twenty even steps must never fall back, which would show as a jitter in the eased motion.
  float previous = 0;
  for (int i = 1; i <= 20; ++i) {
    const float v = easeInOut.Apply(static_cast<float>(i) / 20);
    EXPECT_GE(v, previous);
    previous = v;
  }
}

TEST(SkeletonCurveTest, BezierKeyShapesTheWayToTheNextKey) {
  SkeletonBuilder b;
  b.AddBone("root");
  // With control points (0, 1) and (0, 1) the curve rises almost at once: at a quarter of the time
  // an exact cubic stands near 0.95, about 95 degrees. The bounds of 50 and 100 leave room for an
  // approximate solver.
  b.AddAnimation("fast", 1.0f).Rotate("root", {{0, 0, Curve::Bezier(0, 1, 0, 1)}, {1, 100}});
  auto data = b.Build();
  ASSERT_TRUE(data) << data.error;
  Skeleton skeleton(data.data);
  data.data->FindAnimation("fast")->Apply(skeleton, 0.25f);
  EXPECT_GT(skeleton.Bones()[0].rotation, 50);  // well ahead of the linear 25
  EXPECT_LT(skeleton.Bones()[0].rotation, 100);
}

}  // namespace
}  // namespace engine

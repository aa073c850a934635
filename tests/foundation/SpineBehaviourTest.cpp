/*
 * Checks how a Doll finds the skeleton component on its own game object, either the world one or
 * the UI one, and how long it keeps what it found. The skeleton and animation-state properties
 * each search on first use and remember their result separately. The tests change the object
 * between reads: they add a second skeleton, destroy the found one, start with none, or copy the
 * whole object.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/Doll.h"

namespace game {
namespace {

// Makes a concrete component out of Doll so that AddComponent can create it.
class TestDoll final : public engine::ComponentT<TestDoll, Doll> {};

std::shared_ptr<const engine::SkeletonData> OneBone() {
  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddAnimation("idle", 1.0f).Rotate("root", {{0, 0}, {1, 10}});
  auto data = b.Build();
  // A fatal assertion cannot be used in a function that returns a value, so a failed build is
  // reported here and the test goes on.
  EXPECT_TRUE(data) << data.error;
  return data.data;
}

class SpineBehaviourTest : public ::testing::Test {
 protected:
  // Builds an object with either skeleton, both or neither. The scene owns it, so the reference is
  // good only while the object lives there.
  engine::GameObject& Object(bool world, bool ui) {
    engine::GameObject& go = scene.CreateGameObject("doll");
    if (ui) {
      go.AddComponent<engine::RectTransform>();
      go.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(OneBone(), nullptr);
    }
    if (world) go.AddComponent<engine::SkeletonAnimation>().SetSkeletonData(OneBone(), nullptr);
    return go;
  }
  engine::Scene scene;
};

TEST_F(SpineBehaviourTest, TakesTheWorldSkeletonElseTheUiOne) {
  struct Case {
    const char* name;
    bool world;
    bool ui;
  };
  for (const Case& c : {Case{"world only", true, false}, Case{"ui only", false, true}, Case{"both", true, true},
                        Case{"neither", false, false}}) {
    SCOPED_TRACE(c.name);
    // Objects from earlier rounds stay in the scene. The "neither" case therefore also shows that
    // the search does not reach other objects.
    engine::GameObject& go = Object(c.world, c.ui);
    TestDoll& doll = go.AddComponent<TestDoll>();
    auto* world = go.GetComponent<engine::SkeletonAnimation>();
    auto* ui = go.GetComponent<engine::SkeletonGraphic>();

    const SkeletonComponent& skeleton = doll.SpineSkeleton();
    const SkeletonComponent& state = doll.SpineAnimationState();
    // With both present the world skeleton wins and the UI side stays null; at most one side is
    // set.
    EXPECT_EQ(skeleton.World(), c.world ? world : nullptr);
    EXPECT_EQ(skeleton.Ui(), (c.ui && !c.world) ? ui : nullptr);
    EXPECT_TRUE(skeleton == state);
    if (c.world) {
      EXPECT_EQ(skeleton.Skeleton(), world->Skeleton());
      EXPECT_EQ(state.AnimationState(), world->AnimationState());
    } else if (c.ui) {
      EXPECT_EQ(skeleton.Skeleton(), ui->Skeleton());
      EXPECT_EQ(state.AnimationState(), ui->AnimationState());
    } else {
      EXPECT_FALSE(skeleton);
      // An empty handle can still be asked: it answers null for both parts.
      EXPECT_EQ(skeleton.Skeleton(), nullptr);
      EXPECT_EQ(state.AnimationState(), nullptr);
    }
    if (c.world || c.ui) {
      // The comparisons above would also pass if both sides were null, so the parts must be shown
      // to exist.
      ASSERT_NE(skeleton.Skeleton(), nullptr);
      ASSERT_NE(state.AnimationState(), nullptr);
    }
  }
}

TEST_F(SpineBehaviourTest, KeepsTheFirstFindUntilThatComponentIsDestroyed) {
  engine::GameObject& go = Object(false, true);
  TestDoll& doll = go.AddComponent<TestDoll>();
  auto* ui = go.GetComponent<engine::SkeletonGraphic>();
  ASSERT_EQ(doll.SpineSkeleton().Ui(), ui);

  // A world skeleton added later does not replace the one already found...
  auto& world = go.AddComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(doll.SpineSkeleton().Ui(), ui);
  EXPECT_EQ(doll.SpineSkeleton().World(), nullptr);
  // ...and the animation-state property, asked for the first time now, prefers it.
  EXPECT_EQ(doll.SpineAnimationState().World(), &world);

  // Once the found one is gone, the next read looks again instead of handing out a dead component.
  scene.Destroy(*ui);
  // Destroy only queues the component. This fixture has no frame loop, so the queue has to be run
  // by hand before the next read.
  scene.ProcessDestroyQueue();
  EXPECT_EQ(doll.SpineSkeleton().World(), &world);
  EXPECT_EQ(doll.SpineSkeleton().Ui(), nullptr);
}

TEST_F(SpineBehaviourTest, NothingFoundIsNotKeptSoALaterSkeletonIsFound) {
  engine::GameObject& go = Object(false, false);
  TestDoll& doll = go.AddComponent<TestDoll>();
  // This read happens before any skeleton exists; if the empty result were remembered, the read
  // below would fail.
  EXPECT_FALSE(doll.SpineSkeleton());
  auto& world = go.AddComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(doll.SpineSkeleton().World(), &world);
}

TEST_F(SpineBehaviourTest, ACopyFindsItsOwnSkeleton) {
  engine::GameObject& go = Object(true, false);
  TestDoll& original = go.AddComponent<TestDoll>();
  auto* originalSkeleton = go.GetComponent<engine::SkeletonAnimation>();
  // Reading the property first makes the original remember its skeleton, so the copy is taken from
  // a doll with a stored find. Were that find carried over, the copy would drive the original's
  // skeleton.
  ASSERT_EQ(original.SpineSkeleton().World(), originalSkeleton);

  TestDoll& copy = scene.Instantiate(original);
  auto* copySkeleton = copy.gameObject().GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(copySkeleton, originalSkeleton);
  EXPECT_EQ(copy.SpineSkeleton().World(), copySkeleton);
  EXPECT_EQ(copy.SpineAnimationState().AnimationState(), copySkeleton->AnimationState());
}

}  // namespace
}  // namespace game

// One test per boundary of the frame order declared in FrameLoop.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Registers a probe in every stage that writes the stage number to the journal. Component hooks
// write to the same journal, so their order relative to the stages can be read from one list.
class FrameOrder : public ::testing::Test {
 protected:
  FrameOrder() {
    for (int s = 0; s < kFrameStageCount; ++s) {
      const auto stage = static_cast<FrameStage>(s);
      // The stage number is captured by value, since the loop variable is gone by the time the
      // probe runs.
      loop.AddSystem(stage, "probe", [this, s] { journal.push_back("stage" + std::to_string(s)); });
    }
  }
  static std::string Stage(FrameStage s) { return "stage" + std::to_string(static_cast<int>(s)); }

  Journal journal;  // outlives the scene, whose teardown still records
  Scene scene;
  FrameLoop loop{scene};
};

TEST_F(FrameOrder, StagesRunInTheDeclaredOrderAroundTheComponentHooks) {
  GameObject& go = scene.CreateGameObject("a");
  go.AddComponent<Recorder>(&journal, "a");
  // Drops what adding the component already recorded, so the comparison covers the tick alone.
  journal.clear();
  loop.Tick(0.02);  // exactly one fixed step
  // Where a stage has a matching component hook, the hook comes before the systems of that stage.
  EXPECT_THAT(journal,
              ElementsAre(Stage(FrameStage::BeginFrame), "a.Start", Stage(FrameStage::Starts), "a.FixedUpdate", Stage(FrameStage::FixedStep),
                          Stage(FrameStage::AfterFixedStep), Stage(FrameStage::Input), "a.Update",
                          Stage(FrameStage::Update), Stage(FrameStage::UpdateWaits), Stage(FrameStage::Tweens),
                          Stage(FrameStage::Animation), "a.LateUpdate", Stage(FrameStage::LateUpdate),
                          Stage(FrameStage::LateWaits), Stage(FrameStage::Render), Stage(FrameStage::EndOfFrame),
                          Stage(FrameStage::Destruction)));
}

TEST_F(FrameOrder, FixedStepsCatchUpWithGameTime) {
  struct Case {
    double dt;
    int frames;
    int expectedSteps;
  };
  // With a step of 0.02 s, one frame of 1/60 s is too short for a step, while six add up to 0.1 s
  // and give 5. A frame of 0.05 s gives 2 with 0.01 s left over, and three of 0.1 s give 15.
  for (const Case c : {Case{1.0 / 60, 1, 0}, Case{1.0 / 60, 6, 5}, Case{0.05, 1, 2}, Case{0.1, 3, 15}}) {
    // A fresh loop for each case keeps leftover time from one out of the next.
    Scene s;
    FrameLoop l(s);
    int steps = 0;
    l.AddSystem(FrameStage::FixedStep, "count", [&] { ++steps; });
    l.Run(c.frames, c.dt);
    EXPECT_EQ(steps, c.expectedSteps) << "dt " << c.dt << " frames " << c.frames;
  }
}

TEST_F(FrameOrder, DeltaTimeIsTheFixedDeltaInsideAFixedStepAndScaledOutside) {
  loop.SetTimeScale(0.5f);
  float inside = -1, outside = -1;
  loop.AddSystem(FrameStage::FixedStep, "in", [&] { inside = Time::deltaTime(); });
  loop.AddSystem(FrameStage::Update, "out", [&] { outside = Time::deltaTime(); });
  loop.Tick(0.1);
  // The time scale does not shrink the step itself. It halves the 0.1 s frame to 0.05 s, which is
  // what Update sees and what game time advances by.
  EXPECT_FLOAT_EQ(inside, 0.02f);
  EXPECT_FLOAT_EQ(outside, 0.05f);
  EXPECT_FLOAT_EQ(Time::Now().unscaledDeltaTime, 0.0f);  // no loop is current outside Tick
  EXPECT_FLOAT_EQ(loop.time().unscaledDeltaTime, 0.1f);
  EXPECT_DOUBLE_EQ(loop.time().time, 0.05);
}

TEST_F(FrameOrder, AStallCountsAsTheMaximumDelta) {
  loop.Tick(5.0);
  // The frame delta is capped at a third of a second, but the real-time clock still moves on by
  // the full five seconds.
  EXPECT_FLOAT_EQ(loop.time().unscaledDeltaTime, 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(loop.time().realtimeSinceStartup, 5.0);
}

TEST_F(FrameOrder, ObjectCreatedInAFixedStepStartsAndUpdatesInTheSameFrame) {
  bool created = false;
  loop.AddSystem(FrameStage::FixedStep, "spawn", [&] {
    // Spawns once, however many fixed steps run.
    if (created) return;
    created = true;
    scene.CreateGameObject("b").AddComponent<Recorder>(&journal, "b");
  });
  loop.Tick(0.02);
  // The Starts stage has already passed when the object appears, yet it must still get its one
  // Update in this tick.
  EXPECT_THAT(testing::Only(journal, "Update"), ElementsAre("b.Update"));
}

TEST_F(FrameOrder, DestructionHappensAfterEndOfFrame) {
  GameObject& go = scene.CreateGameObject("a");
  Ref<GameObject> ref(&go);
  bool aliveAtEndOfFrame = false;
  loop.AddSystem(FrameStage::Update, "kill", [&] {
    // Destroy only marks the object here. The handle still reads as alive at EndOfFrame and turns
    // false after the Destruction stage.
    if (ref) Destroy(*ref);
  });
  loop.AddSystem(FrameStage::EndOfFrame, "look", [&] { aliveAtEndOfFrame = static_cast<bool>(ref); });
  loop.Tick(1.0 / 60);
  EXPECT_TRUE(aliveAtEndOfFrame);
  EXPECT_FALSE(ref);
}

TEST_F(FrameOrder, RemovedSystemNoLongerRuns) {
  int runs = 0;
  const int id = loop.AddSystem(FrameStage::Render, "r", [&] { ++runs; });
  loop.Tick(0.01);
  // The id returned by AddSystem is what identifies the system for removal, so the second tick
  // must leave the count at one.
  loop.RemoveSystem(id);
  loop.Tick(0.01);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine

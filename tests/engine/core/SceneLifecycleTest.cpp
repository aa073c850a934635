/*
 * Drives a Scene through FrameLoop ticks and checks which lifecycle hooks run, in what order and
 * in which frame. Recorder components append their tag and the hook name to the fixture's journal,
 * and the tests compare that journal, whole or filtered by Only, with the expected sequence. Some
 * tests also set onHook, which runs right after the entry is recorded, to create, destroy or throw
 * from inside a hook.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Only;
using testing::Recorder;

class SceneLifecycle : public ::testing::Test {
 protected:
  Journal journal;  // outlives the scene, whose teardown still records
  Scene scene;
  // Members are destroyed in reverse order, so the loop goes before the scene it was given.
  FrameLoop loop{scene};
};

TEST_F(SceneLifecycle, AddComponentOnActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject& go = scene.CreateGameObject("a");
  go.AddComponent<Recorder>(&journal, "a");
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  loop.Tick(1.0 / 60);  // shorter than a fixed step: no FixedUpdate yet
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(SceneLifecycle, InactiveObjectGetsAwakeOnlyWhenFirstActivated) {
  GameObject& go = scene.CreateGameObject("a");
  // Deactivating before the component is added is what holds Awake back; on an active object
  // AddComponent would run it at once.
  go.SetActive(false);
  go.AddComponent<Recorder>(&journal, "a");
  loop.Tick(1.0 / 60);
  EXPECT_TRUE(journal.empty());
  go.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"));
}

TEST_F(SceneLifecycle, ChildFollowsParentActivationAndKeepsItsOwnFlag) {
  GameObject& parent = scene.CreateGameObject("p");
  GameObject& child = scene.CreateGameObject("c", &parent.transform());
  child.AddComponent<Recorder>(&journal, "c");
  parent.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag goes off while the parent is already off, so no hook runs here. The
  // parent coming back then leaves the child off until its own flag is set again, which is why the
  // journal holds a single OnDisable.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"));
}

TEST_F(SceneLifecycle, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
  GameObject& go = scene.CreateGameObject("a");
  auto& r = go.AddComponent<Recorder>(&journal, "a");
  r.SetEnabled(false);
  // Two whole frames pass while the component is off, showing that Start is held back together
  // with Update.
  loop.Run(2);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
  r.SetEnabled(true);
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Only(journal, "Start"), ElementsAre("a.Start"));
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("a.Update"));
}

TEST_F(SceneLifecycle, StartRunsOnceBeforeTheFirstUpdateEvenAcrossReenables) {
  GameObject& go = scene.CreateGameObject("a");
  go.AddComponent<Recorder>(&journal, "a");
  loop.Tick(1.0 / 60);
  // Off and on again between two frames adds OnDisable and OnEnable entries, which Only filters
  // out below; a repeated Start would show up as a second match.
  go.SetActive(false);
  go.SetActive(true);
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Only(journal, "Start"), ElementsAre("a.Start"));
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("a.Update", "a.Update"));
}

TEST_F(SceneLifecycle, ObjectCreatedDuringUpdateStartsAndUpdatesNextFrame) {
  GameObject& go = scene.CreateGameObject("a");
  auto& spawner = go.AddComponent<Recorder>(&journal, "a");
  bool spawned = false;
  spawner.onHook = [&](Recorder&, const std::string& hook) {
    // The flag limits the spawn to the first frame; without it the second tick would create
    // another "b".
    if (hook == "Update" && !spawned) {
      spawned = true;
      scene.CreateGameObject("b").AddComponent<Recorder>(&journal, "b");
    }
  };
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("a.Update"));
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Only(journal, "Start"), ElementsAre("a.Start", "b.Start"));
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("a.Update", "a.Update", "b.Update"));
}

TEST_F(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRunsChildrenHooks) {
  GameObject& parent = scene.CreateGameObject("p");
  parent.AddComponent<Recorder>(&journal, "p");
  GameObject& child = scene.CreateGameObject("c", &parent.transform());
  child.AddComponent<Recorder>(&journal, "c");
  Ref<GameObject> parentRef(&parent);
  Ref<GameObject> childRef(&child);
  loop.Tick(1.0 / 60);
  journal.clear();

  // Destroyed from inside Update: the rest of the frame still sees the object.
  bool lateSawIt = false;
  parent.GetComponent<Recorder>()->onHook = [&](Recorder&, const std::string& hook) {
    // Destroy only queues the parent, so its LateUpdate still comes in this frame and can resolve
    // parentRef.
    if (hook == "Update") Destroy(parent);
    if (hook == "LateUpdate") lateSawIt = parentRef.Get() != nullptr;
  };
  loop.Tick(1.0 / 60);
  EXPECT_TRUE(lateSawIt);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.objectCount(), 0u);
  // The last four entries are the teardown, after this frame's Update and LateUpdate: both
  // OnDisable calls run, parent first, before either OnDestroy.
  const Journal tail(journal.end() - 4, journal.end());
  EXPECT_THAT(tail, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
}

TEST_F(SceneLifecycle, DestroyedComponentHandleReadsAsGoneAndObjectLivesOn) {
  GameObject& go = scene.CreateGameObject("a");
  auto& r = go.AddComponent<Recorder>(&journal, "a");
  Ref<Recorder> ref(&r);
  Destroy(r);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);  // a queued component is no longer found
  EXPECT_TRUE(ref);
  loop.Tick(1.0 / 60);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("a.OnDestroy"));
  // The component was queued before the tick, so it gets no Update in that frame even though it is
  // freed only during it.
  EXPECT_THAT(Only(journal, "Update"), ::testing::IsEmpty());
}

TEST_F(SceneLifecycle, OnDestroyMayDestroyOthersInTheSamePass) {
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b");
  a.AddComponent<Recorder>(&journal, "a").onHook = [&](Recorder&, const std::string& hook) {
    // This queues b while the destruction of a is already being carried out. It must still go
    // within the same tick, because bRef is checked without running another.
    if (hook == "OnDestroy") Destroy(b);
  };
  Ref<GameObject> bRef(&b);
  Destroy(a);
  loop.Tick(1.0 / 60);
  EXPECT_FALSE(bRef);
}

TEST_F(SceneLifecycle, ExceptionInOneHookIsLoggedAndOthersStillRun) {
  ScopedLogCapture log;
  scene.CreateGameObject("bad").AddComponent<Recorder>(&journal, "bad").onHook = [](Recorder&,
                                                                                    const std::string& hook) {
    // Recorder journals the entry before it calls onHook, so "bad.Update" is present although the
    // hook throws.
    if (hook == "Update") throw std::runtime_error("boom");
  };
  scene.CreateGameObject("good").AddComponent<Recorder>(&journal, "good");
  loop.Tick(1.0 / 60);
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("bad.Update", "good.Update"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(SceneLifecycle, ClearingTheSceneRunsDisableAndDestroyOfEverything) {
  scene.CreateGameObject("a").AddComponent<Recorder>(&journal, "a");
  GameObject& off = scene.CreateGameObject("off");
  off.AddComponent<Recorder>(&journal, "off");
  off.SetActive(false);
  // The cleared entries include off's OnDisable from the deactivation above, so the teardown owes
  // that object only its OnDestroy.
  journal.clear();
  scene.Clear();
  EXPECT_THAT(journal, ::testing::UnorderedElementsAre("a.OnDisable", "a.OnDestroy", "off.OnDestroy"));
}

}  // namespace
}  // namespace engine

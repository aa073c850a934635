// The frame order as game code sees it, with the real scheduler and tween manager wired in: one test
// per boundary between component hooks, awaited waits and tweens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/core/DestroyToken.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

using Journal = std::vector<std::string>;

class Probe : public ComponentT<Probe> {
 public:
  // This leaves the journal null and the hooks use it unchecked, so a probe that is going to run
  // needs a journal. The probe does not own it.
  Probe() = default;
  explicit Probe(Journal* j) : journal(j) {}
  Probe(const Probe&) = default;
  Journal* journal = nullptr;

 protected:
  void Update() override { journal->push_back("Update"); }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
  void FixedUpdate() override { journal->push_back("FixedUpdate"); }
};

// The text is taken by value so that it lives in the coroutine across the wait. The journal is
// only referenced and must outlive it. A kind outside 0 to 3 would log without waiting.
Task<void> Wait(Journal& j, std::string what, int kind) {
  switch (kind) {
    case 0: {
      co_await NextFrame();
      break;
    }
    case 1: {
      co_await WaitForFixedUpdate();
      break;
    }
    case 2: {
      co_await Yield(FrameTiming::LateUpdate);
      break;
    }
    case 3: {
      co_await WaitForEndOfFrame();
      break;
    }
  }
  j.push_back(what);
}

class EngineFrameOrder : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it, which keeps the journal valid for probes
  // and waits the engine still holds.
  Journal journal;
  Engine engine{EngineOptions{100, 100, true, true}};
};

TEST_F(EngineFrameOrder, WaitsResumeAtTheirPointsAroundTheHooks) {
  engine.scene().CreateGameObject("probe").AddComponent<Probe>(&journal);
  engine.loop().AddSystem(FrameStage::Render, "render probe", [&] { journal.push_back("Render"); });
  engine.Tick(1.0 / 60);  // starts the probe
  journal.clear();
  // "next frame" is started before "fixed step" but must resume after it, so the expected order
  // comes from the frame's stages and not from the order of starting.
  Wait(journal, "next frame", 0).Forget();
  Wait(journal, "fixed step", 1).Forget();
  Wait(journal, "late", 2).Forget();
  Wait(journal, "end of frame", 3).Forget();
  engine.Tick(0.02);  // exactly one fixed step
  EXPECT_THAT(journal, ElementsAre("FixedUpdate", "fixed step", "Update", "next frame", "LateUpdate", "late",
                                   "Render", "end of frame"));
}

TEST_F(EngineFrameOrder, TweensStepAfterUpdateWaitsAndBeforeLateUpdate) {
  float value = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  float seenByWait = -1;
  // The lambda captures nothing because its closure dies with this statement while the coroutine
  // goes on. Parameters are kept in the coroutine, and the two references point at locals that
  // outlive the tick.
  [](float& v, float& seen) -> Task<void> {
    co_await NextFrame();
    seen = v;
  }(value, seenByWait).Forget();
  engine.Tick(0.5);
  // The start value of -1 would remain if the wait had not resumed, so 0 proves both that it ran
  // and that it ran first.
  EXPECT_FLOAT_EQ(seenByWait, 0.0f);  // the wait ran before the tween's first step
  EXPECT_NEAR(value, 0.3333f, 1e-3f);  // one step of a third of a second (the frame is capped)
}

TEST_F(EngineFrameOrder, DestroyTokenEndsAChainWhenItsObjectIsDestroyed) {
  GameObject& go = engine.scene().CreateGameObject("owner");
  CancellationToken token = GetCancellationTokenOnDestroy(go);
  bool cancelled = false;
  [](CancellationToken t, bool& flag) -> Task<void> {
    // The delay is longer than the two ticks, so only cancellation can end it in time. It then
    // arrives as true instead of as an exception.
    const bool wasCancelled = co_await SuppressCancellationThrow(Delay(100, DelayType::GameTime, t));
    flag = wasCancelled;
  }(token, cancelled).Forget();
  engine.Tick(1.0 / 60);
  Destroy(go);
  EXPECT_FALSE(cancelled);  // destruction is deferred to the end of the frame
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(cancelled);
}

TEST_F(EngineFrameOrder, DestroyTokenOfANeverActivatedObjectIsCancelledToo) {
  GameObject& go = engine.scene().CreateGameObject("hidden");
  // The object is switched off before its first tick, so cancellation cannot depend on it ever
  // having been active.
  go.SetActive(false);
  CancellationToken token = GetCancellationTokenOnDestroy(go);
  Destroy(go);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(EngineFrameOrder, AHandleReadAfterAnAwaitSeesTheObjectGone) {
  GameObject& go = engine.scene().CreateGameObject("target");
  Ref<GameObject> ref(&go);
  // Starts true so that a coroutine that never resumes fails the test. Three ticks leave one to
  // spare over the two-frame delay.
  bool sawAlive = true;
  [](Ref<GameObject> r, bool& alive) -> Task<void> {
    co_await DelayFrame(2);
    alive = static_cast<bool>(r);
  }(ref, sawAlive).Forget();
  Destroy(go);
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(sawAlive);
}

TEST_F(EngineFrameOrder, TheEngineIsTheAmbientOneForItsLife) {
  EXPECT_EQ(Engine::Current(), &engine);
  EXPECT_EQ(Scene::Current(), &engine.scene());
  EXPECT_EQ(Scheduler::Current(), &engine.scheduler());
  EXPECT_EQ(TweenManager::Current(), &engine.tweens());
  {
    Engine inner(EngineOptions{10, 10, false, true});
    // The inner engine takes over as current while it lives, and its end hands the role back to
    // the outer one.
    EXPECT_EQ(Scene::Current(), &inner.scene());
  }
  EXPECT_EQ(Scene::Current(), &engine.scene());
}

}  // namespace
}  // namespace engine

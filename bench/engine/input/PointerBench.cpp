// What one pointer event costs: gathering and sorting the hits of a full screen of UI plus a scene of
// sprites, the whole dispatch of a tap, and the collider query on its own.

#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/RaycastOrder.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "tests/engine/input/FakeRaycaster.h"
#include "tests/engine/input/PointerProbes.h"

namespace engine {
namespace {

constexpr int kCount = 200;

class OrthoCamera final : public ComponentT<OrthoCamera>, public IEventCamera {
 public:
  // One world unit is 100 pixels and (400, 300) is the origin, so (450, 350) gives (0.5, 0.5, 0).
  Vec3 ScreenToWorldPoint(Vec2 s) const override { return {(s.x - 400) / 100, (s.y - 300) / 100, 0}; }
  bool isEventCameraActive() const override { return true; }
  float eventCameraDepth() const override { return 0; }
};

class SortedSprite final : public ComponentT<SortedSprite>, public ISortingInfo {
 public:
  explicit SortedSprite(int order) : order_(order) {}
  SortedSprite(const SortedSprite&) = default;
  int sortingLayerValue() const override { return 0; }
  int sortingOrderValue() const override { return order_; }

 private:
  int order_;
};

/// 200 UI rectangles and 200 box colliders, every one of them under the screen centre.
struct World {
  Scene scene;
  FrameLoop loop{scene};
  EventSystem events;
  testing::FakeRaycaster ui;
  // Both scopes are declared after the scene and the event system they refer to, so they end
  // before those are destroyed.
  Scene::ScopedCurrent currentScene{scene};
  EventSystem::ScopedCurrent currentEvents{events};

  explicit World(bool withUi, bool withColliders) {
    events.AttachTo(loop);
    if (withUi) {
      events.RegisterRaycaster(ui);
      for (int i = 0; i < kCount; ++i) {
        GameObject& go = scene.CreateGameObject("ui");
        // Overlapping rectangles of different draw depths, shuffled, as a busy screen has.
        ui.Add(go, {400.0f - 10 - i, 300.0f - 10 - i, 20.0f + 2 * i, 20.0f + 2 * i}, (i * 37) % kCount);
      }
    }
    if (withColliders) {
      scene.CreateGameObject("camera").AddComponent<OrthoCamera>();
      // The last root is the camera object from the statement before, so no other root may be
      // created in between. This puts the raycaster on the same object as the camera.
      scene.roots().back()->gameObject().AddComponent<Physics2DRaycaster>();
      for (int i = 0; i < kCount; ++i) {
        GameObject& go = scene.CreateGameObject("sprite");
        go.transform().SetLocalPosition({0.01f * i, -0.01f * i, 0});
        go.transform().SetLocalEulerAngles({0, 0, 3.0f * i});
        go.AddComponent<BoxCollider2D>().SetSize({4, 4});
        // 53 and 200 share no factor, so each order from 0 to 199 occurs exactly once, in the
        // sequence 0, 53, 106, 159, 12 and so on.
        go.AddComponent<SortedSprite>((i * 53) % kCount);
      }
    }
  }
};

void BM_RaycastAllAndSort(benchmark::State& state) {
  World world(state.range(0) != 0, state.range(1) != 0);
  PointerEventData data;
  data.position = {400, 300};
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    world.events.RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAllAndSort)->ArgNames({"ui", "colliders"})->Args({1, 0})->Args({0, 1})->Args({1, 1});

void BM_SortRaycastResults(benchmark::State& state) {
  World world(true, false);
  PointerEventData data;
  data.position = {400, 300};
  std::vector<RaycastResult> unsorted;
  // Asks the one raycaster directly instead of going through RaycastAll, so the hits come as it
  // reports them.
  world.ui.Raycast(data, unsorted);
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    // The sort works in place, so each iteration must start again from the unsorted list. The cost
    // of this copy is inside the timing.
    hits = unsorted;
    SortRaycastResults(hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_SortRaycastResults);

void BM_TapDispatch(benchmark::State& state) {
  World world(true, true);
  auto& top = world.scene.CreateGameObject("top");
  top.AddComponent<testing::TapProbe>(nullptr, "top");
  // Covers the whole 800 by 600 area with a depth of 1000, beyond the 0 to 199 of the other
  // rectangles.
  world.ui.Add(top, {0, 0, 800, 600}, 1000);
  for (auto _ : state) {
    // Down and up: two raycasts over 400 hits each, the handler lookups and three calls.
    world.events.PointerDown({400, 300});
    world.events.PointerUp({400, 300});
    world.events.Process();
  }
}
BENCHMARK(BM_TapDispatch);

void BM_OverlapPoint200Colliders(benchmark::State& state) {
  World world(false, true);
  std::vector<Collider2D*> found;
  // Collider centres lie at most 1.99 units out on either axis and a corner reaches about 2.83
  // further, so (50, 50) misses them all and times a query without hits.
  const Vec2 point = state.range(0) ? Vec2{0.5f, 0.5f} : Vec2{50, 50};
  for (auto _ : state) {
    Physics2D::OverlapPointAll(point, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapPoint200Colliders)->ArgName("underAll")->Arg(1)->Arg(0);

}  // namespace
}  // namespace engine

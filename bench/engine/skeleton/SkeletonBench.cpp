// Runtime costs of one doll-sized skeleton (see BenchDoll.h).

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "bench/engine/skeleton/BenchDoll.h"

namespace engine {
namespace {

using bench::MakeDoll;

// Times animation without collecting draw items. The order matters: Update advances the clock,
// Apply poses the skeleton for that time, and UpdateWorldTransform derives world transforms from
// the pose, which would otherwise lag behind.
void BM_UpdateApplyWorldTransform(benchmark::State& bench) {
  auto data = MakeDoll();
  Skeleton skeleton(data);
  AnimationState state(data);
  // Looping keeps the pose changing for however many iterations run: the animation lasts 2 s, or
  // 120 steps of 1/60 s.
  state.SetAnimation(0, "idle", true);
  for (auto _ : bench) {
    state.Update(1.0f / 60);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    benchmark::DoNotOptimize(skeleton.Bones().back().World());
  }
}
BENCHMARK(BM_UpdateApplyWorldTransform);

void BM_CollectDrawItems(benchmark::State& bench) {
  auto data = MakeDoll();
  Skeleton skeleton(data);
  // Kept outside the loop so that its storage can be reused between iterations.
  std::vector<DrawItem> items;
  for (auto _ : bench) {
    skeleton.CollectDrawItems(items);
    benchmark::DoNotOptimize(items.data());
  }
  bench.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectDrawItems);

// The whole per-frame cost of one animated doll.
void BM_Frame(benchmark::State& bench) {
  auto data = MakeDoll();
  Skeleton skeleton(data);
  AnimationState state(data);
  state.SetAnimation(0, "idle", true);
  std::vector<DrawItem> items;
  for (auto _ : bench) {
    state.Update(1.0f / 60);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    // Comes last so that the items are collected from this frame's transforms, not those of the
    // frame before.
    skeleton.CollectDrawItems(items);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace engine

// One frame of a doll-sized skeleton component (150 slots): the animation step, and its submission into
// a draw list through the atlas and the object's world matrix.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine/skeleton/BenchDoll.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {
namespace {

std::shared_ptr<SpriteAtlas> MakeAtlas() {
  auto page = Texture::Create(256, 256, {255, 255, 255, 255});
  auto atlas = std::make_shared<SpriteAtlas>("doll");
  for (int i = 0; i < bench::kSlots; ++i) {
    const float x = static_cast<float>((i % 16) * 16), y = static_cast<float>((i / 16) * 16);
    atlas->Add(Sprite::Create(page, {x, y, 16, 16}, {0.5f, 0.5f}, 100, "s" + std::to_string(i) + "_a"));
    atlas->Add(Sprite::Create(page, {x, y, 8, 8}, {0.5f, 0.5f}, 100, "s" + std::to_string(i) + "_b"));
  }
  return atlas;
}

struct Doll {
  Scene scene;
  SkeletonAnimation* component = nullptr;
  Doll() {
    GameObject& go = scene.CreateGameObject("doll");
    go.transform().SetPosition({0.5f, -1, 0});
    component = &go.AddComponent<SkeletonAnimation>();
    component->animationName = "idle";
    component->SetSkeletonData(bench::MakeDoll(), MakeAtlas());
  }
};

void BM_ComponentStep(benchmark::State& bench) {
  Doll doll;
  for (auto _ : bench) {
    doll.component->StepAnimation(1.0f / 60);
    benchmark::DoNotOptimize(doll.component->Skeleton()->Bones().back().World());
  }
}
BENCHMARK(BM_ComponentStep);

void BM_ComponentSubmit(benchmark::State& bench) {
  Doll doll;
  DrawList list;
  const CameraMath camera;
  for (auto _ : bench) {
    list.Clear();
    doll.component->Submit(list, camera);
    benchmark::DoNotOptimize(list.Count());
  }
  bench.counters["quads"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_ComponentSubmit);

// What the frame costs per doll: the step, the culling bounds and the submission.
void BM_ComponentStepAndSubmit(benchmark::State& bench) {
  Doll doll;
  DrawList list;
  const CameraMath camera;
  for (auto _ : bench) {
    doll.component->StepAnimation(1.0f / 60);
    benchmark::DoNotOptimize(doll.component->GetBounds());
    list.Clear();
    doll.component->Submit(list, camera);
    benchmark::DoNotOptimize(list.Count());
  }
  bench.counters["quads"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_ComponentStepAndSubmit);

}  // namespace
}  // namespace engine

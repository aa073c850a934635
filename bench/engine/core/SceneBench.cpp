// Cost of cloning a doll-sized template and of a frame over many live components.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

class Part : public ComponentT<Part> {
 public:
  Ref<GameObject> link;
  float value = 1;
  void Reflect(FieldVisitor& v) override {
    v.Field("value", value);
    v.Reference("link", link);
  }

 protected:
  void Update() override { value += 0.5f; }
};

/// A template of `count` objects: a root with chains of children, each with a component whose
/// reference points at its parent (so every reference is remapped).
GameObject& MakeTemplate(Scene& scene, int count) {
  GameObject& root = scene.CreateTemplate("doll");
  root.AddComponent<Part>();
  Transform* parent = &root.transform();
  for (int i = 1; i < count; ++i) {
    GameObject& go = scene.CreateGameObject("part" + std::to_string(i), parent);
    go.AddComponent<Part>().link = &parent->gameObject();
    parent = (i % 10 == 0) ? &root.transform() : &go.transform();
  }
  return root;
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  Scene scene;
  GameObject& t = MakeTemplate(scene, 200);
  for (auto _ : state) {
    GameObject& copy = scene.Instantiate(t);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    scene.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameWith2000UpdatingComponents(benchmark::State& state) {
  Scene scene;
  FrameLoop loop(scene);
  for (int i = 0; i < 2000; ++i) scene.CreateGameObject("o").AddComponent<Part>();
  for (auto _ : state) loop.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWith2000UpdatingComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

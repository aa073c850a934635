// One frame of a busy scene: thousands of float and Vec3 tweens running at once.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Half float, half Vec3 tweens, with endless yoyo loops so none finishes while measured.
void BM_StepRunningTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenManager manager;
  TweenManager::Scope scope(manager);
  std::vector<float> floats(static_cast<size_t>(count / 2));
  std::vector<Vec3> vectors(static_cast<size_t>(count - count / 2));
  for (size_t i = 0; i < floats.size(); ++i) {
    float* target = &floats[i];
    Tweens::To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f, 0.5f + 0.001f * i)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (size_t i = 0; i < vectors.size(); ++i) {
    Vec3* target = &vectors[i];
    Tweens::To([target] { return *target; }, [target](Vec3 v) { *target = v; }, Vec3{1, 2, 3}, 0.7f + 0.001f * i)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  manager.Step(kFrame, kFrame);  // start them all: the first step reads start values
  for (auto _ : state) {
    manager.Step(kFrame, kFrame);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepRunningTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_EvaluateCurve(benchmark::State& state) {
  AnimationCurve curve;
  for (int i = 0; i < 16; ++i) curve.AddKey({i * 0.25f, static_cast<float>(i % 3), 1, -1});
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t += 0.013f;
    if (t > 4) t = 0;
  }
}
BENCHMARK(BM_EvaluateCurve);

}  // namespace
}  // namespace engine

// A celebration-sized particle system held at 500 live particles: one simulation step and its
// submission into a draw list.

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// Prepares a particle system already at its steady load, then times a step alone and a step with
// submission. Lifetimes of 1.5 to 2.5 s at 500 births a second would allow about 1000 live
// particles, so the cap of 500 is what holds the count. The constructor simulates two seconds
// before any timing, since nothing dies in the first 1.5 s and the fill-up would distort the
// result. Each benchmark builds its own instance with the same seed.
struct Sparkles {
  Scene scene;
  // Not owned: the component belongs to an object in the scene above.
  ParticleSystem* system = nullptr;
  Sparkles() {
    system = &scene.CreateGameObject("sparkles").AddComponent<ParticleSystem>();
    system->maxParticles = 500;
    system->emission.rateOverTime = 500;  // replaces the ones that die, so the count stays at the cap
    system->startLifetime = {1.5f, 2.5f};
    system->startSpeed = {0.5f, 2};
    system->startSize = {0.05f, 0.2f};
    system->startRotation = {0, 360};
    system->rotationSpeed = {-90, 90};
    system->gravity = 1;
    system->shape.size = {2, 0.5f};
    system->shape.spreadAngle = 60;
    system->sizeOverLifetime = AnimationCurve::EaseInOut(0, 1, 1, 0);
    system->colorOverLifetime.keys = {{0, Color::White()}, {0.7f, {1, 0.9f, 0.5f, 1}}, {1, Color::Clear()}};
    system->sprite = Sprite::Create(Texture::Create(16, 16, {255, 255, 255, 255}));
    system->randomSeed = 1;
    system->Play();
    for (int i = 0; i < 120; ++i) system->Simulate(1.0f / 60);
  }
};

void BM_ParticlesStep(benchmark::State& bench) {
  Sparkles s;
  for (auto _ : bench) {
    s.system->Simulate(1.0f / 60);
    benchmark::DoNotOptimize(s.system->particles().data());
  }
  bench.counters["particles"] = s.system->particleCount();
}
BENCHMARK(BM_ParticlesStep);

void BM_ParticlesStepAndSubmit(benchmark::State& bench) {
  Sparkles s;
  DrawList list;
  const CameraMath camera;
  for (auto _ : bench) {
    s.system->Simulate(1.0f / 60);
    // Without this the quads of earlier frames would pile up, and the counter below would not show
    // a single frame.
    list.Clear();
    s.system->Submit(list, camera);
    benchmark::DoNotOptimize(list.Count());
  }
  bench.counters["quads"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_ParticlesStepAndSubmit);

}  // namespace
}  // namespace engine

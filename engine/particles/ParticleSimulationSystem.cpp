#include "engine/particles/ParticleSimulationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {
// Like the renderer registry: the enabled systems of every scene, filtered by scene when stepped.
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}
}  // namespace

int ParticleSimulationSystem::Register(FrameLoop& loop) {
  FrameLoop* owner = &loop;
  return loop.AddSystem(FrameStage::Animation, "particles", [owner] {
    const FrameTime& t = owner->time();
    Step(owner->scene(), t.deltaTime, t.unscaledDeltaTime);
  });
}

void ParticleSimulationSystem::Step(const Scene& scene, float deltaTime, float unscaledDeltaTime) {
  // Simulating runs no game code, so the list cannot change under the loop.
  for (ParticleSystem* s : Registry()) {
    if (&s->gameObject().scene() != &scene) continue;
    s->Simulate(s->unscaledTime ? unscaledDeltaTime : deltaTime);
  }
}

size_t ParticleSimulationSystem::CountIn(const Scene& scene) {
  return static_cast<size_t>(std::count_if(Registry().begin(), Registry().end(),
                                           [&](ParticleSystem* s) { return &s->gameObject().scene() == &scene; }));
}

void ParticleSimulationSystem::Add(ParticleSystem& system) {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), &system) == r.end()) r.push_back(&system);
}

void ParticleSimulationSystem::Remove(ParticleSystem& system) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), &system), r.end());
}

}  // namespace engine

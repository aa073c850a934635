#pragma once
// Steps every enabled particle system once per frame, in the frame's Animation stage: after the tweens
// (so an emitter moved by a tween emits from where it now is) and before rendering.

#include <cstddef>

namespace engine {

class FrameLoop;
class ParticleSystem;
class Scene;

class ParticleSimulationSystem {
 public:
  /// Adds the system to the loop's Animation stage for the loop's scene; returns the system id.
  static int Register(FrameLoop& loop);
  /// Simulates the enabled particle systems of `scene` in the order they were enabled.
  static void Step(const Scene& scene, float deltaTime, float unscaledDeltaTime);
  static size_t CountIn(const Scene& scene);

  static void Add(ParticleSystem& system);
  static void Remove(ParticleSystem& system);
};

}  // namespace engine

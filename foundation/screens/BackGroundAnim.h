#pragma once
// The particle effect behind a screen: started when the screen becomes live, stopped when it becomes
// dead, and stretched horizontally to the width of the screen shape in use.

#include "engine/async/Task.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"

namespace game {

class BackGroundAnim : public engine::ComponentT<BackGroundAnim, EntityBehaviour>, public IEntityDependedOnResolution {
 public:
  engine::Ref<engine::ParticleSystem> particleSystemBackground;

  /// Reads the effect's width from the chosen layout and applies it to the system present.
  void GetRequiredPosSettings() override;
  /// Plays the system at the late part of the current frame (launched, not awaited).
  virtual void Play();
  /// Stops the system and clears its live particles.
  virtual void Stop();
  /// Makes a copy of the template under this object and uses it.
  void SetParticleSystem(const engine::ParticleSystem& particleTemplate);
  void DestroyParticleSystem();
  float ScaleX() const { return _scaleX; }
  void Reflect(engine::FieldVisitor& v) override { v.Reference("particleSystemBackground", particleSystemBackground); }

 protected:
  void Start() override { GetRequiredPosSettings(); }
  void ApplyScale();
  engine::Task<void> PlayAtLateUpdate();

  float _scaleX = 1;
};

/// A background with a second system that plays beside the first.
class BackGroundAnimWithTwoParticles : public engine::ComponentT<BackGroundAnimWithTwoParticles, BackGroundAnim> {
 public:
  engine::Ref<engine::ParticleSystem> secondParticles;

  void Play() override;
  /// Stops both; the second keeps its live particles.
  void Stop() override;
};

}  // namespace game

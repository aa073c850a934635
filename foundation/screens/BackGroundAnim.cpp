/*
 * Sizes, starts and stops the particle systems behind a screen. The width read from the layout is
 * kept in _scaleX, so a system set later gets it as well, whichever comes first. The variant with
 * two systems runs the base behaviour first and then handles its second system directly.
 */
#include "foundation/screens/BackGroundAnim.h"

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

void BackGroundAnim::GetRequiredPosSettings() {
  _scaleX = GetPosSettings().globalSettings.backGroundAnimXSize;
  if (particleSystemBackground.Get() != nullptr) ApplyScale();
}

void BackGroundAnim::ApplyScale() {
  if (engine::ParticleSystem* system = particleSystemBackground.Get()) system->shape.scale.x = _scaleX;
}

void BackGroundAnim::Play() { PlayAtLateUpdate().Forget(); }

engine::Task<void> BackGroundAnim::PlayAtLateUpdate() {
  // The component may be destroyed during the wait, so it is reached again through this reference
  // and not through the implicit this.
  engine::Ref<BackGroundAnim> self = this;
  co_await engine::Yield(engine::FrameTiming::LateUpdate);
  if (BackGroundAnim* alive = self.Get()) {
    if (engine::ParticleSystem* system = alive->particleSystemBackground.Get()) system->Play();
  }
}

void BackGroundAnim::Stop() {
  if (engine::ParticleSystem* system = particleSystemBackground.Get()) {
    system->Stop();
    system->Clear();
  }
}

void BackGroundAnim::SetParticleSystem(const engine::ParticleSystem& particleTemplate) {
  // Only the reference changes here; a system set earlier is removed by DestroyParticleSystem,
  // which needs the old reference.
  particleSystemBackground = &gameObject().scene().Instantiate(particleTemplate, &transform());
  ApplyScale();
}

void BackGroundAnim::DestroyParticleSystem() {
  if (engine::ParticleSystem* system = particleSystemBackground.Get()) engine::Destroy(system->gameObject());
}

void BackGroundAnimWithTwoParticles::Play() {
  BackGroundAnim::Play();
  // Starts at once, while the base call has only scheduled the first system.
  if (engine::ParticleSystem* second = secondParticles.Get(); second != nullptr && !second->isPlaying()) second->Play();
}

void BackGroundAnimWithTwoParticles::Stop() {
  BackGroundAnim::Stop();
  if (engine::ParticleSystem* second = secondParticles.Get(); second != nullptr && second->isPlaying()) second->Stop();
}

}  // namespace game

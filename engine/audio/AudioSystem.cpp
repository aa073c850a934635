/*
 * Passes frame time, listener volume and shutdown on to the registered sources, and the global
 * pause to the back end. Sources add and remove themselves through Register and Unregister, and
 * the list holds plain pointers it does not own.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

// Detach stops voices through the back end, which is still alive here because members are
// destroyed after this body.
AudioSystem::~AudioSystem() {
  // Detaching edits nothing in sources_, so a plain loop is safe.
  for (AudioSource* source : sources_) source->Detach();
  sources_.clear();
}

void AudioSystem::Update(float unscaledDeltaTime) {
  if (!paused_) {
    const double seconds =
        std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.0;
    for (AudioSource* source : sources_) source->Advance(seconds);
  }
  // This runs during a pause too, so the back end can still let go of finished voices.
  backend_->Update();
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  for (AudioSource* source : sources_) source->RefreshVolumes();
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // The sources' own paused flags stay untouched, so a source paused by itself remains so after
  // the global resume.
  backend_->SetAllPaused(paused);
}

void AudioSystem::Register(AudioSource* source) {
  sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase(sources_, source);
}

}  // namespace engine

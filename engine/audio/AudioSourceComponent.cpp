/*
 * Puts an AudioSource behind the public fields of a component. The source is made in Awake, and
 * the fields reach it only through Sync, which Play and PlayOneShot call first; a field changed
 * during playback is heard after the next such call. Without a source the calls do nothing.
 */
#include "engine/audio/AudioSourceComponent.h"

#include "engine/platform/Log.h"

namespace engine {

void AudioSourceComponent::Awake() {
  if (AudioSystem* system = AudioSystem::Current()) {
    source_ = std::make_unique<AudioSource>(*system);
  } else {
    PlatformLog::Warning("AudioSourceComponent: no audio system; the source stays silent");
  }
}

void AudioSourceComponent::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSourceComponent::OnDisable() {
  if (source_) source_->Stop();
}

void AudioSourceComponent::Sync() {
  if (!source_) return;
  if (source_->Clip() != clip) source_->SetClip(clip);
  source_->SetLoop(loop);
  source_->SetMute(mute);
  source_->SetVolume(volume);
}

void AudioSourceComponent::Play() {
  Sync();
  // With a null clip, Sync has already stopped the previous main clip, so there is nothing to
  // start.
  if (source_ && clip) source_->Play();
}

void AudioSourceComponent::Stop() {
  if (source_) source_->Stop();
}

void AudioSourceComponent::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  Sync();
  if (source_) source_->PlayOneShot(std::move(oneShot), volumeScale);
}

}  // namespace engine

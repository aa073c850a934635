#pragma once
// An audio source on a scene object. It plays through the current audio system, which it takes when
// it wakes; sounds stop when it is disabled or destroyed.

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSourceComponent final : public ComponentT<AudioSourceComponent> {
 public:
  AudioSourceComponent() = default;
  /// A copy has the settings and a source of its own.
  AudioSourceComponent(const AudioSourceComponent& other)
      : ComponentT(other),
        clip(other.clip),
        loop(other.loop),
        mute(other.mute),
        volume(other.volume),
        playOnAwake(other.playOnAwake) {}

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  bool playOnAwake = false;

  /// The engine source behind it (null before it woke, or without an audio system).
  AudioSource* source() { return source_.get(); }

  void Play();
  void Stop();
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  bool isPlaying() const { return source_ && source_->IsPlaying(); }

  void Reflect(FieldVisitor& v) override {
    v.AssetField("clip", clip);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("volume", volume);
    v.Field("playOnAwake", playOnAwake);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { source_.reset(); }

 private:
  /// Pushes the fields into the source before it plays.
  void Sync();
  std::unique_ptr<AudioSource> source_;
};

}  // namespace engine

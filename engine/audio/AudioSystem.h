#pragma once
// Owns the back end and knows every live source; the frame loop calls Update once per frame.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;

class AudioSystem {
 public:
  /// Takes the back end the executable chose (see CreateAudioBackend); null means a silent one.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  /// Stops every voice; sources still alive are detached and go quiet (IsPlaying false).
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }

  /// Advances every source by the frame's unscaled time (seconds; negative or non-finite counts as 0),
  /// ends what reached its length and releases finished one-shots. Nothing advances while paused.
  void Update(float unscaledDeltaTime);

  /// Overall volume 0..1 (clamped) applied on top of every source's volume.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }

  /// Pauses all sound and all source clocks (the application in the background); sources keep
  /// reporting IsPlaying so waits on them simply take longer.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  /// The system of the running engine (set for the engine's life, or by a test through Scope).
  static AudioSystem* Current() { return current_; }
  class Scope {
   public:
    explicit Scope(AudioSystem& system) : previous_(current_) { current_ = &system; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    AudioSystem* previous_;
  };

  /// Sources currently registered.
  std::size_t SourceCount() const { return sources_.size(); }

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  static inline AudioSystem* current_ = nullptr;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace engine

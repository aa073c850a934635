#pragma once
// One place sounds come from: a main clip (Play / Stop, optionally looping) plus any number of
// overlapping one-shots. Playback time is counted from the frame time AudioSystem::Update hands in,
// not from the device, so a wait for "the sound has finished" ends on the same frame on every back end.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

class AudioSource {
 public:
  /// Registers with `system`, which must outlive the source or detach it (its destructor does).
  explicit AudioSource(AudioSystem& system);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  /// Sets the main clip. A different clip stops the main clip if it plays; one-shots go on.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  bool Loop() const { return loop_; }
  /// Takes effect at once: switched off, a looping clip ends at the end of its current pass.
  void SetLoop(bool loop);

  bool Mute() const { return mute_; }
  /// A muted source is silent but keeps time: its sounds still "play" and end as usual.
  void SetMute(bool mute);

  float Volume() const { return volume_; }
  /// 0..1 (clamped); scales the main clip and the one-shots, also those already playing.
  void SetVolume(float volume);

  /// Starts the main clip from the beginning (restarting it if it plays). No clip: nothing.
  /// A paused source resumes its one-shots.
  void Play();
  /// Ends the main clip and every one-shot.
  void Stop();
  /// Holds the main clip and the one-shots where they are; IsPlaying is false while paused.
  void Pause();
  void UnPause();
  bool IsPaused() const { return paused_; }

  /// Plays `clip` once over whatever the source already plays, at Volume() * volumeScale.
  /// Ignores the main clip, Loop() and Play(); Stop() ends it. A paused source resumes.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  /// True while the main clip or any one-shot is within its length (looping: until stopped).
  bool IsPlaying() const;
  /// Position of the main clip in seconds (within the current pass when looping); 0 when stopped.
  float Time() const;
  /// One-shots still within their length.
  std::size_t OneShotCount() const { return oneShots_.size(); }

 private:
  friend class AudioSystem;

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double elapsed = 0.0;  // seconds since the voice started, not wrapped at loop passes
    float scale = 1.0f;
    AudioVoiceId backendId = 0;
    bool backendLoops = false;
  };

  // Called by AudioSystem.
  void Advance(double seconds);
  void RefreshVolumes();
  void Detach();

  AudioBackend* Backend() const;
  float EffectiveVolume(float scale) const;
  void StartBackendVoice(Voice& voice, bool loop);
  void StopVoice(Voice& voice);
  // A voice that reached its length: one-pass voices sound out, looping ones are halted.
  void FinishVoice(Voice& voice);
  void StopMain();
  void ResumeIfPaused();

  AudioSystem* system_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
  float volume_ = 1.0f;
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine

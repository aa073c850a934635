#pragma once
// A back end without a device, for headless runs and tests. It remembers every voice it was asked
// to play so tests can see what a real device would have been told.

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  /// What a voice would be doing on a real device.
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
  };

  std::string_view Name() const override { return "silent"; }
  AudioVoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void StopVoice(AudioVoiceId voice) override;
  void ReleaseVoice(AudioVoiceId voice) override { StopVoice(voice); }
  void SetVoiceVolume(AudioVoiceId voice, float volume) override;
  void SetVoicePaused(AudioVoiceId voice, bool paused) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }
  std::size_t ActiveVoiceCount() const override { return voices_.size(); }

  /// The voice's state, or nullptr when it is not playing.
  const VoiceState* Voice(AudioVoiceId voice) const;
  const std::map<AudioVoiceId, VoiceState>& Voices() const { return voices_; }
  bool AllPaused() const { return allPaused_; }
  /// Voices started since construction, stopped ones included.
  std::size_t StartedCount() const { return nextId_ - 1; }

 private:
  std::map<AudioVoiceId, VoiceState> voices_;
  AudioVoiceId nextId_ = 1;
  bool allPaused_ = false;
};

}  // namespace engine

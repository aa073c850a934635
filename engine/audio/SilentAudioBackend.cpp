/*
 * Keeps voices as plain map entries: starting adds one, the setters edit it and stopping erases
 * it. Ids that are not in the map are ignored.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioVoiceId SilentAudioBackend::StartVoice(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                            float volume) {
  // Ids start at 1, so 0 can stand for no voice.
  if (!clip) return 0;
  const AudioVoiceId id = nextId_++;
  voices_[id] = VoiceState{clip, loop, volume, false};
  return id;
}

void SilentAudioBackend::StopVoice(AudioVoiceId voice) {
  voices_.erase(voice);
}

void SilentAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::SetVoicePaused(AudioVoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

// The pointer refers into the map and dangles once that voice is stopped or released.
const SilentAudioBackend::VoiceState* SilentAudioBackend::Voice(AudioVoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine

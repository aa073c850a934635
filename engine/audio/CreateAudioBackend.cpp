#include "engine/audio/CreateAudioBackend.h"

#include <string>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioOutput output) {
  if (output == AudioOutput::Device) {
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(error)) return mixer;
    // Timing is kept by the sources, so the game behaves the same, just without sound.
    PlatformLog::Warning("audio: " + error + "; playing silently");
  }
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine

#pragma once
// The executable picks the output: a window gets the device, a headless run gets silence.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOutput { Device, Silent };

/// Device: the SDL_mixer back end, or the silent one with a log line when no device opens.
/// Silent: the silent back end, without touching SDL audio.
std::unique_ptr<AudioBackend> CreateAudioBackend(AudioOutput output);

}  // namespace engine

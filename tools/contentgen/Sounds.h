#pragma once
// The game's sounds, generated: every effect by the name the audio code plays it under, the doll
// voices, the dating sounds and the music loop. WAV, 16-bit mono.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

struct SoundFile {
  std::string group;  ///< "effects", "voices", "dating", "music"
  std::string name;   ///< file name without extension; for effects the clip name the game asks for
  std::vector<std::uint8_t> wav;
};

/// Sample rate of every generated clip.
inline constexpr int kSoundRate = 22050;

std::vector<SoundFile> MakeSounds(unsigned long long seed);
/// The effect names, by value.
const std::vector<std::string>& EffectNames();

}  // namespace contentgen

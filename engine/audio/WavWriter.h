#pragma once
// Writes 16-bit PCM WAV files: the content generator makes the game's sounds with it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class WavWriter {
 public:
  /// WAV bytes for interleaved samples at `frequency` with `channels` channels (1 or 2).
  /// Throws std::invalid_argument for a bad layout (samples not whole frames, bad rate or channels)
  /// or data too large for a WAV file.
  static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> interleaved, int frequency,
                                          int channels);
  /// WAV bytes of a clip's samples.
  static std::vector<std::uint8_t> Encode(const AudioClip& clip);
};

}  // namespace engine

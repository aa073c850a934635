#pragma once
// Generates simple sounds (tones, sweeps, noise bursts) as 16-bit samples, so the content generator
// can make every clip the game names without recorded material. Deterministic: the same input
// always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

/// One note: a waveform whose pitch slides from startHz to endHz, shaped by a linear attack and release.
struct Tone {
  Waveform waveform = Waveform::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  float seconds = 0.2f;
  float amplitude = 0.5f;  ///< 0..1 of full scale
  float attackSeconds = 0.005f;
  float releaseSeconds = 0.05f;
};

class ToneSynth {
 public:
  /// Mono samples of `tone` at `sampleRate`; `noiseSeed` drives Waveform::Noise.
  static std::vector<std::int16_t> Render(const Tone& tone, int sampleRate, std::uint32_t noiseSeed = 1);
  /// Tones one after another (a jingle), mono.
  static std::vector<std::int16_t> Sequence(std::span<const Tone> tones, int sampleRate,
                                            std::uint32_t noiseSeed = 1);
  /// Adds `layer` into `target` starting at sample `offset`, growing `target` as needed and clipping.
  static void MixInto(std::vector<std::int16_t>& target, std::span<const std::int16_t> layer,
                      std::size_t offset = 0);
};

}  // namespace engine

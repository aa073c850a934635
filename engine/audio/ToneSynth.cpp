/*
 * Turns tone descriptions into mono 16-bit samples. Render sanitizes the tone's fields, then for
 * each sample multiplies a Wave value by the envelope and advances a running phase. Sequence joins
 * rendered tones end to end, and MixInto layers finished samples over others. No state survives
 * between calls.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Expects phase in [0, 1) and returns a value from -1 to 1. The triangle starts at -1, crosses 0
// at phase 0.25 and peaks at 0.5. Noise ignores phase and advances the caller's generator state by
// one step per sample.
float Wave(Waveform waveform, double phase, std::uint32_t& noise) {
  switch (waveform) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Sawtooth:
      return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
  return 0.0f;
}

// Must run before clamping, because std::clamp lets NaN through.
float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::vector<std::int16_t> ToneSynth::Render(const Tone& tone, int sampleRate, std::uint32_t noiseSeed) {
  if (sampleRate <= 0) return {};
  const double seconds = std::clamp(Finite(tone.seconds, 0.0f), 0.0f, 600.0f);
  // 0.2 seconds at 44100 Hz give 8820 samples.
  const auto count = static_cast<std::size_t>(std::llround(seconds * sampleRate));
  const float amplitude = std::clamp(Finite(tone.amplitude, 0.0f), 0.0f, 1.0f);
  const double attack = std::max(0.0f, Finite(tone.attackSeconds, 0.0f)) * sampleRate;
  const double release = std::max(0.0f, Finite(tone.releaseSeconds, 0.0f)) * sampleRate;
  const double startHz = std::max(0.0f, Finite(tone.startHz, 0.0f));
  const double endHz = std::max(0.0f, Finite(tone.endHz, 0.0f));
  std::uint32_t noise = noiseSeed != 0 ? noiseSeed : 1;  // xorshift is stuck at zero

  std::vector<std::int16_t> samples(count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Runs from 0 on the first sample to 1 on the last; a single sample would otherwise divide by
    // zero.
    const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
    double envelope = 1.0;
    if (attack > 0 && static_cast<double>(i) < attack) envelope = static_cast<double>(i) / attack;
    const double remaining = static_cast<double>(count - 1 - i);
    // When attack and release overlap in a short tone, the lower ramp wins. With a release of 100
    // samples, 25 remaining gives at most 0.25, and the last sample is silent.
    if (release > 0 && remaining < release) envelope = std::min(envelope, remaining / release);
    const float value = Wave(tone.waveform, phase, noise);
    samples[i] = static_cast<std::int16_t>(std::lround(value * amplitude * envelope * 32767.0));
    // Adding up the step keeps the wave continuous while the pitch slides. Dropping the whole
    // cycles keeps phase in the range Wave expects.
    phase += (startHz + (endHz - startHz) * t) / sampleRate;
    phase -= std::floor(phase);
  }
  return samples;
}

std::vector<std::int16_t> ToneSynth::Sequence(std::span<const Tone> tones, int sampleRate,
                                              std::uint32_t noiseSeed) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // A different seed per tone keeps successive noise tones from repeating the same samples.
    const auto part = Render(tones[i], sampleRate, noiseSeed + static_cast<std::uint32_t>(i));
    samples.insert(samples.end(), part.begin(), part.end());
  }
  return samples;
}

// The layer must not view target's own storage, since growing target may reallocate it. Sums are
// formed as int and then clamped: 30000 + 10000 becomes 32767 instead of wrapping.
void ToneSynth::MixInto(std::vector<std::int16_t>& target, std::span<const std::int16_t> layer,
                        std::size_t offset) {
  if (target.size() < offset + layer.size()) target.resize(offset + layer.size(), 0);
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const int sum = target[offset + i] + layer[i];
    target[offset + i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  }
}

}  // namespace engine

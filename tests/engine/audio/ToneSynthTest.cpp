/*
 * Checks synthesised tones by measuring the samples instead of comparing them with stored audio.
 * Pitch is estimated by counting zero crossings in a window, loudness by the largest magnitude,
 * and length by the sample count. The remaining tests cover noise seeding, joining tones end to
 * end and mixing one buffer into another.
 */
#include "engine/audio/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

// Rising zero crossings per second: the pitch of a periodic wave.
double RisingCrossingsPerSecond(const std::vector<std::int16_t>& samples, int rate, std::size_t from,
                                std::size_t to) {
  int crossings = 0;
  // Starting one past the beginning keeps the previous sample inside the window. The window must
  // not be empty, as its length is the divisor below.
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  // Scales the count to one second: 50 crossings in 2000 samples at 20000 Hz give 500.
  return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

TEST(ToneSynth, EveryWaveformHasThePitchLengthAndLoudnessAsked) {
  for (Waveform waveform : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth}) {
    SCOPED_TRACE(static_cast<int>(waveform));
    const auto samples = ToneSynth::Render(
        {.waveform = waveform, .startHz = 500, .endHz = 500, .seconds = 1.0f, .amplitude = 0.5f}, 16000);
    ASSERT_EQ(samples.size(), 16000u);
    EXPECT_NEAR(RisingCrossingsPerSecond(samples, 16000, 0, samples.size()), 500.0, 3.0);
    // Compares magnitudes so that a negative peak counts as well. Half of full scale is about
    // 16384.
    const auto peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                 [](auto a, auto b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 16384, 200);
  }
}

TEST(ToneSynth, SweepRisesAndEnvelopeStartsAndEndsAtSilence) {
  const auto samples =
      ToneSynth::Render({.startHz = 200, .endHz = 1000, .seconds = 1.0f, .amplitude = 1.0f}, 20000);
  const double low = RisingCrossingsPerSecond(samples, 20000, 0, 2000);
  const double high = RisingCrossingsPerSecond(samples, 20000, 18000, 20000);
  // The pitch climbs evenly, so the first tenth runs from 200 to 280 Hz and averages 240, while
  // the last runs from 920 to 1000 and averages 960.
  EXPECT_NEAR(low, 240.0, 30.0);
  EXPECT_NEAR(high, 960.0, 40.0);
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
}

TEST(ToneSynth, NoiseIsDeterministicPerSeed) {
  const Tone noise{.waveform = Waveform::Noise, .seconds = 0.05f};
  EXPECT_EQ(ToneSynth::Render(noise, 8000, 7), ToneSynth::Render(noise, 8000, 7));
  EXPECT_NE(ToneSynth::Render(noise, 8000, 7), ToneSynth::Render(noise, 8000, 8));
}

TEST(ToneSynth, SequenceAppendsAndMixClips) {
  const Tone a{.seconds = 0.1f};
  const Tone b{.startHz = 880, .endHz = 880, .seconds = 0.2f};
  const std::vector<Tone> tones = {a, b};
  // At 10000 Hz the tones last 1000 and 2000 samples, placed back to back.
  EXPECT_EQ(ToneSynth::Sequence(tones, 10000).size(), 3000u);

  std::vector<std::int16_t> target = {30000, -30000, 5};
  const std::vector<std::int16_t> layer = {10000, -10000, 5, 9};
  ToneSynth::MixInto(target, layer, 0);
  // Sums clamp to the 16-bit range instead of wrapping: 40000 becomes 32767 and -40000 becomes
  // -32768. The layer's fourth sample extends the target.
  EXPECT_EQ(target, (std::vector<std::int16_t>{32767, -32768, 10, 9}));
  ToneSynth::MixInto(target, layer, 5);
  // Mixing at offset 5 into four samples grows the target to 5 + 4 = 9 and leaves index 4 as a
  // silent gap.
  EXPECT_EQ(target.size(), 9u);
  EXPECT_EQ(target[4], 0);
  EXPECT_EQ(target[5], 10000);
}

}  // namespace
}  // namespace engine

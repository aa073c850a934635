// Decoding cost of a typical effect clip, and the per-frame cost of the audio clock.

#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/ToneSynth.h"
#include "engine/audio/WavWriter.h"
#include "tests/engine/audio/OggTestEncoder.h"

namespace engine {
namespace {

// Times AudioClip::Decode on the same second of stereo sound held as WAV and as Ogg Vorbis, and
// AudioSystem::Update over many busy sources. Both decode benchmarks take their samples from this
// helper and encode them before the timed loop, so only decoding is measured. Their byte rates
// count encoded input, not decoded samples, so compare the two formats by time per iteration.
std::vector<std::int16_t> OneSecondStereo() {
  const auto mono = ToneSynth::Render({.startHz = 300, .endHz = 900, .seconds = 1.0f}, 44100);
  std::vector<std::int16_t> stereo;
  // Interleaves left and right, the right being the left negated: 100 becomes the pair 100, -100.
  // The negation is done as int, so -32768 gives 32768, which the cast wraps back to -32768.
  for (std::int16_t s : mono) stereo.insert(stereo.end(), {s, static_cast<std::int16_t>(-s)});
  return stereo;
}

void BM_DecodeWavOneSecondStereo(benchmark::State& state) {
  const auto bytes = WavWriter::Encode(OneSecondStereo(), 44100, 2);
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::Decode("clip", bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeWavOneSecondStereo);

void BM_DecodeOggOneSecondStereo(benchmark::State& state) {
  const auto bytes = test::EncodeOggVorbis(OneSecondStereo(), 44100, 2);
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::Decode("clip", bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeOggOneSecondStereo)->Unit(benchmark::kMillisecond);

// A frame with N sources, each playing a looping clip and four overlapping one-shots that are
// replaced as they finish.
void BM_UpdateSources(benchmark::State& state) {
  // Declared before the sources, which are built on it, so that they are destroyed first.
  AudioSystem system(std::make_unique<SilentAudioBackend>());
  const auto loop = AudioClip::Silence("loop", 2.0f);
  const auto shot = AudioClip::Silence("shot", 0.25f);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto& source = *sources.emplace_back(std::make_unique<AudioSource>(system));
    source.SetClip(loop);
    source.SetLoop(true);
    source.Play();
  }
  for (auto _ : state) {
    // Topping up is part of the timed frame. A shot lasts 0.25 s, which is 15 steps of 1/60 s.
    for (auto& source : sources) {
      while (source->OneShotCount() < 4) source->PlayOneShot(shot);
    }
    system.Update(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateSources)->Arg(8)->Arg(64);

}  // namespace
}  // namespace engine

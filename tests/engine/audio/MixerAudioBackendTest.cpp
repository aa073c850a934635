// The SDL_mixer back end on SDL's dummy audio driver: a real mixer with no sound card.

#include "engine/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CreateAudioBackend.h"
#include "engine/audio/ToneSynth.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Points SDL at its dummy driver around each test, so a device opens on machines without a sound
// card and the setting does not leak into later tests in the process.
class MixerAudioBackendTest : public ::testing::Test {
 protected:
  // The last argument overwrites a value already in the environment, so a driver chosen by the
  // developer's shell cannot change the result.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  // Returns null after recording a non-fatal failure, because a fatal gtest assertion cannot be
  // used in a function that returns a value. Callers therefore assert on the result before they
  // dereference it.
  static std::unique_ptr<MixerAudioBackend> OpenOrFail(const MixerAudioBackend::Options& options = {}) {
    std::string error;
    auto backend = MixerAudioBackend::Open(error, options);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
  }

  // Long enough that the dummy device, which consumes samples in real time, cannot finish it mid-test.
  static std::shared_ptr<const AudioClip> Tone(int frequency, int channels) {
    auto mono = ToneSynth::Render({.seconds = 30.0f}, frequency);
    std::vector<std::int16_t> pcm;
    // Repeats each mono sample once per channel to form interleaved frames: with two channels,
    // samples a, b become a, a, b, b.
    for (std::int16_t sample : mono) pcm.insert(pcm.end(), static_cast<std::size_t>(channels), sample);
    return AudioClip::FromPcm("tone", frequency, channels, std::move(pcm)).clip;
  }
};

TEST_F(MixerAudioBackendTest, PlaysAndStopsClipsOfAnyLayoutThroughSources) {
  auto opened = OpenOrFail();
  ASSERT_NE(opened, nullptr);
  EXPECT_GT(opened->DeviceFrequency(), 0);
  EXPECT_GT(opened->DeviceChannels(), 0);
  // Taken before the unique_ptr is moved into the system, which owns the backend from then on. The
  // reference stays usable because the system lives to the end of the test.
  MixerAudioBackend& backend = *opened;
  AudioSystem system(std::move(opened));

  auto mono = Tone(22050, 1);
  auto stereo = Tone(8000, 2);
  AudioSource music(system);
  music.SetClip(mono);
  music.SetLoop(true);
  music.Play();
  AudioSource effects(system);
  effects.PlayOneShot(stereo);
  effects.PlayOneShot(stereo, 0.3f);
  system.Update(1.0f / 60.0f);
  // One looping voice plus two one-shots make three voices, while the one-shots share a clip and
  // so leave two cache entries.
  EXPECT_EQ(backend.ActiveVoiceCount(), 3u);
  EXPECT_EQ(backend.CachedClipCount(), 2u) << "a clip is converted once however often it plays";

  music.SetVolume(0.5f);
  effects.SetMute(true);
  system.SetListenerVolume(0.7f);
  effects.Pause();
  system.SetPaused(true);
  system.SetPaused(false);
  EXPECT_EQ(backend.ActiveVoiceCount(), 3u) << "paused channels still hold their voices";
  effects.UnPause();

  // Stopping the source ends both of its one-shots, which takes the count from three to one.
  effects.Stop();
  EXPECT_EQ(backend.ActiveVoiceCount(), 1u);
  music.Stop();
  EXPECT_EQ(backend.ActiveVoiceCount(), 0u);

  mono.reset();
  stereo.reset();
  // The source holds its own reference to the mono clip, so resetting the local pointers is not
  // enough. The count is checked after an update, once nothing refers to either clip.
  music.SetClip(nullptr);
  system.Update(1.0f / 60.0f);
  EXPECT_EQ(backend.CachedClipCount(), 0u) << "converted samples go with their clip";
}

TEST_F(MixerAudioBackendTest, ClipReleasedWhileItPlaysStaysValidUntilStopped) {
  auto backend = OpenOrFail();
  ASSERT_NE(backend, nullptr);
  auto clip = Tone(44100, 2);
  const AudioVoiceId voice = backend->StartVoice(clip, true, 1.0f);
  ASSERT_NE(voice, 0u);
  // Drops the test's own reference while the looping voice is still running. The cache entry goes
  // at the next update, but the voice must carry on.
  clip.reset();
  backend->Update();
  EXPECT_EQ(backend->CachedClipCount(), 0u);
  EXPECT_EQ(backend->ActiveVoiceCount(), 1u) << "the channel keeps its samples alive";
  backend->StopVoice(voice);
  // Stopping an id that has already been stopped must be harmless.
  backend->StopVoice(voice);
  EXPECT_EQ(backend->ActiveVoiceCount(), 0u);
}

TEST_F(MixerAudioBackendTest, ReleasedVoiceSoundsOutWhileAStoppedOneIsCut) {
  auto backend = OpenOrFail();
  ASSERT_NE(backend, nullptr);
  auto clip = Tone(22050, 1);
  // Neither voice loops and both have thirty seconds of samples, so the difference seen below
  // comes from release versus stop and not from a clip running out.
  const AudioVoiceId released = backend->StartVoice(clip, false, 1.0f);
  const AudioVoiceId stopped = backend->StartVoice(clip, false, 1.0f);
  backend->ReleaseVoice(released);
  backend->StopVoice(stopped);
  backend->Update();
  EXPECT_EQ(backend->ActiveVoiceCount(), 1u) << "the released voice plays on until its samples run out";
}

TEST_F(MixerAudioBackendTest, MoreVoicesThanChannelsGrowTheMixer) {
  // Starts with two channels and asks for five voices. Each must get a non-zero id, since zero
  // marks a voice that could not start.
  auto backend = OpenOrFail({.mixChannels = 2});
  ASSERT_NE(backend, nullptr);
  auto clip = Tone(22050, 1);
  std::vector<AudioVoiceId> voices;
  for (int i = 0; i < 5; ++i) voices.push_back(backend->StartVoice(clip, false, 0.5f));
  for (AudioVoiceId voice : voices) EXPECT_NE(voice, 0u);
  EXPECT_EQ(backend->ActiveVoiceCount(), 5u);
}

TEST_F(MixerAudioBackendTest, OnlyOneDeviceOpensAtATime) {
  auto first = OpenOrFail();
  ASSERT_NE(first, nullptr);
  std::string error;
  EXPECT_EQ(MixerAudioBackend::Open(error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  // The first backend must be destroyed before the next open, as the device is held for as long as
  // that object lives.
  first.reset();
  EXPECT_NE(OpenOrFail(), nullptr) << "closing releases the device for the next one";
}

TEST_F(MixerAudioBackendTest, WindowedRunFallsBackToSilenceWhenNoDeviceOpens) {
  // Replaces the dummy driver set by the fixture with a name SDL does not know, which makes
  // opening the device fail. TearDown clears it again.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ScopedLogCapture log;
  const auto backend = CreateAudioBackend(AudioOutput::Device);
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->Name(), "silent");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "playing silently"));
}

TEST_F(MixerAudioBackendTest, OutputChoiceGivesTheMatchingBackend) {
  // The temporary backend is destroyed at the end of the statement, which closes its device.
  EXPECT_EQ(CreateAudioBackend(AudioOutput::Device)->Name(), "mixer");
  EXPECT_EQ(CreateAudioBackend(AudioOutput::Silent)->Name(), "silent");
}

}  // namespace
}  // namespace engine

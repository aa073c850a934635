// Source timing on the silent back end: what game logic waiting on sounds sees on every back end.

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// At this step a half-second clip lasts 30 frames and a one-second clip 60, which is where the
// frame counts in these tests come from.
constexpr float kFrame = 1.0f / 60.0f;

// Runs sources on a system whose silent back end can be inspected. The system owns the back end,
// so the raw pointer to it is valid only as long as the system is.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto silent = std::make_unique<SilentAudioBackend>();
    // Taken before the move on the next line, which leaves the local pointer empty.
    backend_ = silent.get();
    system_ = std::make_unique<AudioSystem>(std::move(silent));
  }

  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) system_->Update(dt);
  }

  // The one voice the back end has, or null.
  const SilentAudioBackend::VoiceState* OnlyVoice() const {
    // Null also stands for several voices, so tests check the pointer before they look through it.
    return backend_->Voices().size() == 1 ? &backend_->Voices().begin()->second : nullptr;
  }

  SilentAudioBackend* backend_;
  std::unique_ptr<AudioSystem> system_;
  std::shared_ptr<const AudioClip> halfSecond_ = AudioClip::Silence("half", 0.5f);
  std::shared_ptr<const AudioClip> oneSecond_ = AudioClip::Silence("one", 1.0f);
};

TEST_F(AudioSourceTest, PlaysForExactlyTheClipLengthInFrameTime) {
  struct Case {
    float seconds;
    float dt;
    int framesStillPlaying;  // the frame after this many ends it
  };
  // 0.5 s is 30 frames of 1/60 s, so 29 leave it playing; 1 s is 50 frames of 0.02 s. The last
  // clip lasts 2.5 frames of 0.1 s, so it plays on after two and ends within the third.
  for (const Case& c : {Case{0.5f, kFrame, 29}, Case{1.0f, 0.02f, 49}, Case{0.25f, 0.1f, 2}}) {
    SCOPED_TRACE(c.seconds);
    AudioSource source(*system_);
    source.SetClip(AudioClip::Silence("clip", c.seconds));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_NE(OnlyVoice(), nullptr);
    EXPECT_FALSE(OnlyVoice()->loop);
    Frames(c.framesStillPlaying, c.dt);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), c.framesStillPlaying * c.dt, 1e-4);
    // The clip must end on this frame even though thirty rounded steps of 1/60 need not add up to
    // exactly 0.5.
    Frames(1, c.dt);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(backend_->ActiveVoiceCount(), 0u) << "the finished voice is released";
  }
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.SetLoop(true);
  source.Play();
  Frames(200);  // 3.33 s: six and a bit passes
  EXPECT_TRUE(source.IsPlaying());
  // 200 frames are 3.333 s. Six whole passes take 3 s of that, so the position within the seventh
  // is about 0.333 s.
  EXPECT_NEAR(source.Time(), 200 * kFrame - 3.0f, 1e-3);
  ASSERT_NE(OnlyVoice(), nullptr);
  EXPECT_TRUE(OnlyVoice()->loop);
  EXPECT_EQ(backend_->StartedCount(), 1u) << "the device loops on its own, no restarts";

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(backend_->ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipFromTheBeginning) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.Play();
  Frames(20);
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 1u) << "the first voice is stopped, not layered";
  // The first start was 49 frames ago, well past 30, so only a clock reset by the second Play
  // keeps the clip going.
  Frames(29);
  EXPECT_TRUE(source.IsPlaying()) << "a restarted clip gets its whole length again";
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
  AudioSource source(*system_);
  source.SetVolume(0.8f);
  source.PlayOneShot(halfSecond_, 0.5f);
  Frames(10);
  source.PlayOneShot(halfSecond_);
  EXPECT_EQ(source.OneShotCount(), 2u);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 2u);
  std::vector<float> volumes;
  for (const auto& [id, voice] : backend_->Voices()) volumes.push_back(voice.volume);
  // The source volume multiplies each shot's scale: 0.8 * 0.5 = 0.4, and 0.8 with the default
  // scale of 1. The comparison relies on the voices being listed in the order they started.
  EXPECT_EQ(volumes, (std::vector<float>{0.4f, 0.8f}));

  Frames(20);  // the first one-shot reaches 0.5 s
  EXPECT_EQ(source.OneShotCount(), 1u);
  EXPECT_TRUE(source.IsPlaying());
  // The second shot started at frame 10 and so ends at frame 40; these nine frames reach 39.
  Frames(9);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_EQ(source.OneShotCount(), 0u);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(backend_->ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsLeaveTheMainClipAlone) {
  AudioSource source(*system_);
  source.SetClip(oneSecond_);
  source.Play();
  Frames(6);
  source.PlayOneShot(halfSecond_);
  EXPECT_NEAR(source.Time(), 0.1f, 1e-4) << "a one-shot does not restart the main clip";
  Frames(30);
  EXPECT_EQ(source.OneShotCount(), 0u);
  EXPECT_TRUE(source.IsPlaying());
  // 6 + 30 + 24 makes 60 frames, the main clip's full second, so the one-shot neither delayed nor
  // shortened it.
  Frames(24);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndEveryOneShot) {
  AudioSource source(*system_);
  source.SetClip(oneSecond_);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(halfSecond_);
  source.PlayOneShot(oneSecond_);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 3u);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.OneShotCount(), 0u);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 0u);
  // An update after Stop must not bring the looping clip back.
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsTimeSilently) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.SetMute(true);
  source.Play();
  ASSERT_NE(OnlyVoice(), nullptr);
  EXPECT_EQ(OnlyVoice()->volume, 0.0f);
  Frames(15);
  source.SetMute(false);
  // Unmuting reaches the running voice directly, without waiting for an update.
  EXPECT_EQ(OnlyVoice()->volume, 1.0f);
  source.SetMute(true);
  // Muted and audible frames count alike: 15 + 14 leaves one of the 30 to go.
  Frames(14);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying()) << "muting does not change when the clip ends";
}

TEST_F(AudioSourceTest, VolumesCombineSourceListenerAndOneShotScale) {
  AudioSource source(*system_);
  source.SetClip(oneSecond_);
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(oneSecond_, 0.5f);
  system_->SetListenerVolume(0.5f);
  std::vector<float> volumes;
  for (const auto& [id, voice] : backend_->Voices()) volumes.push_back(voice.volume);
  // The listener volume was set after both sounds began and still applies: 0.5 * 0.5 = 0.25 for
  // the clip, and 0.5 * 0.5 * 0.5 = 0.125 for the one-shot.
  EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.125f}));

  // Volumes are limited to the range 0 to 1. NaN needs its own care, because it compares false
  // with both limits and would slip through a plain clamp; here it becomes 0.
  source.SetVolume(7.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_EQ(source.Volume(), 0.0f);
  system_->SetListenerVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(system_->ListenerVolume(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsOnlyTheMainClip) {
  AudioSource source(*system_);
  source.SetClip(oneSecond_);
  source.Play();
  source.PlayOneShot(halfSecond_);
  source.SetClip(oneSecond_);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 2u) << "the same clip again changes nothing";
  // Removing the clip stops its voice and resets the position, while the one-shot, which has its
  // own clip, plays on.
  source.SetClip(nullptr);
  EXPECT_EQ(source.OneShotCount(), 1u);
  EXPECT_EQ(backend_->ActiveVoiceCount(), 1u);
  EXPECT_EQ(source.Time(), 0.0f);
  source.Play();
  EXPECT_EQ(source.OneShotCount(), 1u) << "Play without a clip starts nothing";
  EXPECT_EQ(backend_->ActiveVoiceCount(), 1u);
}

TEST_F(AudioSourceTest, LoopSwitchedOffEndsAfterTheCurrentPass) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.SetLoop(true);
  source.Play();
  Frames(40);  // 0.667 s: a sixth of a second into the second pass
  source.SetLoop(false);
  // Frame 40 is 10 frames into the second pass, so 20 remain: 19 keep it playing and the next one
  // ends it.
  Frames(19);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(backend_->ActiveVoiceCount(), 0u) << "the device voice that was looping is halted";
}

TEST_F(AudioSourceTest, LoopSwitchedOnDuringASinglePassKeepsPlaying) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.Play();
  Frames(10);
  source.SetLoop(true);
  // The single pass ends at frame 30 and this runs to frame 110. The first voice was started
  // without looping, so it cannot carry the sound beyond that point.
  Frames(100);
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_NE(OnlyVoice(), nullptr);
  EXPECT_TRUE(OnlyVoice()->loop) << "the device gets a looping voice once the single pass runs out";
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsPlaceAndResumes) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.Play();
  source.PlayOneShot(halfSecond_);
  Frames(15);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  for (const auto& [id, voice] : backend_->Voices()) EXPECT_TRUE(voice.paused);
  // Paused frames do not count: the position stays at 15 / 60 = 0.25 s, and the 15 frames after
  // UnPause complete the half second.
  Frames(100);
  EXPECT_NEAR(source.Time(), 0.25f, 1e-4);
  source.UnPause();
  for (const auto& [id, voice] : backend_->Voices()) EXPECT_FALSE(voice.paused);
  Frames(14);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PausedSystemFreezesEveryClockButSourcesStillCountAsPlaying) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.Play();
  Frames(10);
  system_->SetPaused(true);
  EXPECT_TRUE(backend_->AllPaused());
  Frames(100);
  // A source paused on its own reports that it is not playing, but one held by the system still
  // does, so code waiting for the sound to end keeps waiting.
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 10 * kFrame, 1e-4);
  system_->SetPaused(false);
  EXPECT_FALSE(backend_->AllPaused());
  // Only unpaused frames count: 10 + 19 makes 29, and the next frame ends the clip.
  Frames(19);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, BadFrameTimesAdvanceNothing) {
  AudioSource source(*system_);
  source.SetClip(halfSecond_);
  source.Play();
  // Added to the clock, a negative step would run it backwards, NaN would spoil every later sum,
  // and infinity would end the clip at once.
  for (float dt : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    system_->Update(dt);
  }
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, MissingOrEmptyClipsPlayNothing) {
  ScopedLogCapture log;
  AudioSource source(*system_);
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a clip"));
  // This clip exists but has no length, which is a different case from the missing clip above.
  source.SetClip(AudioClip::Silence("empty", 0.0f));
  source.Play();
  source.PlayOneShot(AudioClip::Silence("empty too", 0.0f));
  EXPECT_FALSE(source.IsPlaying());
  // Counts voices ever started, so it also rules out one that began and ended straight away.
  EXPECT_EQ(backend_->StartedCount(), 0u);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoicesAndLeavesTheSystem) {
  {
    AudioSource source(*system_);
    source.SetClip(oneSecond_);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(halfSecond_);
    EXPECT_EQ(system_->SourceCount(), 1u);
  }
  EXPECT_EQ(system_->SourceCount(), 0u);
  // The looping clip would never end by itself, so its voice can only be gone because the source's
  // destructor stopped it.
  EXPECT_EQ(backend_->ActiveVoiceCount(), 0u);
  Frames(1);  // would touch the dead source if it were still registered
}

TEST_F(AudioSourceTest, SourceOutlivingItsSystemGoesQuiet) {
  AudioSource source(*system_);
  source.SetClip(oneSecond_);
  source.Play();
  // This destroys the back end too, so from here on the test asks only the source and leaves the
  // back end pointer alone. Play, PlayOneShot and SetVolume must all tolerate the missing system.
  system_.reset();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.PlayOneShot(halfSecond_);
  source.SetVolume(0.3f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSystem, WithoutABackendItPlaysSilently) {
  // Passing null is allowed: the system falls back to a silent back end, so callers need no
  // special case for a machine without sound.
  AudioSystem system(nullptr);
  EXPECT_EQ(system.Backend().Name(), "silent");
}

}  // namespace
}  // namespace engine

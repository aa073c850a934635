/*
 * Checks which sounds the AudioManager starts, refuses, mutes and stops, using silent clips whose
 * length alone matters. The audio system is stepped by the frame loop at 1/60 s a frame, so
 * running frames is how a clip comes to its end: half a second takes 30. The bus is global and is
 * reset around each test, and the music and sound switches come from preferences held in memory.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/platform/PreferenceReader.h"

namespace game {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    EventBus::ResetForTests();
    loop.AddSystem(engine::FrameStage::Update, "audio", [this] { audio.Update(1.0f / 60); });
  }
  ~AudioManagerTest() override {
    EventBus::ResetForTests();
  }
  // Registers clips under the names of five sounds only. Others, such as magic, have no clip,
  // which the error tests rely on. A test that needs other switches sets the preferences before
  // calling this.
  AudioManager& Make() {
    auto& m = scene.CreateGameObject("Audio").AddComponent<AudioManager>(audio, &reader);
    for (const char* name : {"brush", "button", "shower", "tooth_brushing", "cream"}) {
      m.soundsList.push_back(engine::AudioClip::Silence(name, 0.5f));
    }
    return m;
  }
  // Never saved: a path that does not exist gives an empty store that lives in memory only.
  engine::ManualClock clock;
  engine::Preferences prefs{"/nonexistent-dir/prefs.json", clock};
  EnginePreferenceReader reader{prefs};
  // Declared before the scene, as the reader is, because the manager living in the scene is given
  // both; members are destroyed in reverse, so the scene goes first.
  engine::AudioSystem audio{nullptr};
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::FrameLoop loop{scene};
};

TEST_F(AudioManagerTest, NoRestartSetIsExactlyTheFourScrubbingSounds) {
  std::vector<SoundName> inSet;
  // Walks the values 0 to 21 and collects the members, so an extra sound fails the test as well as
  // a missing one.
  for (int v = 0; v <= 21; ++v) {
    if (IsNoRestartSound(static_cast<SoundName>(v))) inSet.push_back(static_cast<SoundName>(v));
  }
  EXPECT_EQ(inSet, (std::vector<SoundName>{SoundName::brush, SoundName::tweezers, SoundName::tooth_brushing,
                                           SoundName::nailsfile}));
  EXPECT_EQ(SoundNameText(SoundName::get_sticker), "get_sticker");
  EXPECT_EQ(SoundNameText(SoundName::start_over), "start_over");
}

TEST_F(AudioManagerTest, ScrubbingSoundDoesNotRestartWhileOthersOverlap) {
  AudioManager& m = Make();
  m.PlaySound(SoundName::brush);
  m.PlaySound(SoundName::brush);
  // The second brush is dropped while the first still plays, whereas both buttons below are added:
  // 1 + 2 = 3.
  EXPECT_EQ(m.sounds->OneShotCount(), 1u);
  m.PlaySound(SoundName::button);
  m.PlaySound(SoundName::button);
  EXPECT_EQ(m.sounds->OneShotCount(), 3u);
  loop.Run(40);  // past the half-second clips
  EXPECT_FALSE(m.SoundIsPLaying());
  m.PlaySound(SoundName::brush);
  // Ended clips no longer count, so the new brush is the only one.
  EXPECT_EQ(m.sounds->OneShotCount(), 1u);
}

TEST_F(AudioManagerTest, SwitchesComeFromPreferencesAndMissingClipsAreErrorsOnlyWhenOn) {
  prefs.SetInt("music", 0);
  prefs.SetInt("sounds", 0);
  AudioManager& m = Make();
  EXPECT_TRUE(m.IsInitialize());
  EXPECT_FALSE(m.isMusicOn());
  EXPECT_FALSE(m.isSoundsOn());
  EXPECT_TRUE(m.music->Mute());
  // The switch is looked at before the clip, so a missing clip goes unnoticed while sounds are
  // off.
  EXPECT_NO_THROW(m.PlaySound(SoundName::magic));  // no clip, but sounds are off
  EXPECT_NO_THROW(m.StopPlayOneShotSound(SoundName::magic));
  float length = -1;
  m.dollLiked.push_back(engine::AudioClip::Silence("liked", 2.0f));
  m.PlayDollLiked(length);
  // The length is written even when nothing plays; the -1 set before would show if it were not.
  EXPECT_EQ(length, 0.0f);
  m.SetIsSoundsOn(true);
  // Caught by hand because the message, with the sound's name in it, is checked too.
  try {
    m.PlaySound(SoundName::magic);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "PlaySound(magic)");
  }
  // Stopping a sound without a clip throws a different type than playing one, which matters to
  // callers that catch it.
  EXPECT_THROW(m.StopPlayOneShotSound(SoundName::magic), std::invalid_argument);
  m.PlayDollLiked(length);
  EXPECT_FLOAT_EQ(length, 2.0f);
  EXPECT_EQ(m.contestSoundSource->OneShotCount(), 1u);
  float none = -1;
  m.PlayTouchVoiceInDressUp(none);  // empty list
  EXPECT_EQ(none, 0.0f);
}

TEST_F(AudioManagerTest, MusicMuteFollowsTheSwitch) {
  AudioManager& m = Make();
  m.StartMusic();
  EXPECT_TRUE(m.music->Loop());
  m.TemporaryMuteMusic(true);
  EXPECT_TRUE(m.music->Mute());
  m.TemporaryMuteMusic(false);
  EXPECT_FALSE(m.music->Mute());
  m.SetIsMusicOn(false);
  // Ending a temporary mute must not override the player's own switch.
  m.TemporaryMuteMusic(false);
  EXPECT_TRUE(m.music->Mute());  // switched off stays muted
}

TEST_F(AudioManagerTest, ShowerLoopsUntilDroppedEvenWhenSoundsGoOff) {
  AudioManager& m = Make();
  m.OnPickShower();
  m.SetIsSoundsOn(false);
  // Two seconds, four times the clip's length, so only looping can keep it sounding.
  loop.Run(120);
  EXPECT_TRUE(m.SoundIsPLaying());
  // Dropping works with sounds switched off and also clears the clip and the loop flag, leaving
  // nothing to repeat.
  m.OnDropShower();
  EXPECT_FALSE(m.SoundIsPLaying());
  EXPECT_EQ(m.sounds->Clip(), nullptr);
  EXPECT_FALSE(m.sounds->Loop());
  m.SetIsSoundsOn(true);
  m.soundsList.clear();
  EXPECT_THROW(m.OnPickShower(), std::invalid_argument);
}

TEST_F(AudioManagerTest, StoppingAnEffectStopsEverythingOnTheEffectsSource) {
  AudioManager& m = Make();
  m.PlaySound(SoundName::cream);
  m.PlaySound(SoundName::button);
  // This sound was never started; naming it still silences the cream and button sounds.
  m.StopPlayOneShotSound(SoundName::tooth_brushing);
  EXPECT_FALSE(m.SoundIsPLaying());
}

TEST_F(AudioManagerTest, DatingStartPlaysTheBoyAfterTheFirstSound) {
  AudioManager& m = Make();
  m.startDateSound = engine::AudioClip::Silence("start", 0.25f);
  m.boySounds.push_back(engine::AudioClip::Silence("boy", 1.0f));
  m.PlaySoundsOnStartDate();
  EXPECT_EQ(m.sounds->OneShotCount(), 1u);
  loop.Run(10);
  EXPECT_EQ(m.sounds->OneShotCount(), 1u);  // still the start sound
  // The start sound lasts 15 frames. After 20 the count is 1 again, but for another clip.
  loop.Run(10);
  ASSERT_EQ(m.sounds->OneShotCount(), 1u);  // start ended, boy playing
  // At frame 70 the one-second boy clip can only still sound because it began after the start
  // sound; begun together with it, it would have ended at frame 60.
  loop.Run(50);
  EXPECT_TRUE(m.SoundIsPLaying());
}

TEST_F(AudioManagerTest, ReachedOverTheBusWhileEnabled) {
  AudioManager& m = Make();
  int reached = 0;
  EventBus::RaiseEvent<IAudioManger>([&](IAudioManger* a) {
    ++reached;
    a->PlaySound(SoundName::button);
  });
  EXPECT_EQ(reached, 1);
  // An inactive manager is not reached over the bus, and activating it again brings it back
  // without a new registration by the test.
  m.gameObject().SetActive(false);
  EventBus::RaiseEvent<IAudioManger>([&](IAudioManger*) { ++reached; });
  EXPECT_EQ(reached, 1);
  m.gameObject().SetActive(true);
  EventBus::RaiseEvent<IAudioManger>([&](IAudioManger*) { ++reached; });
  EXPECT_EQ(reached, 2);
}

}  // namespace
}  // namespace game

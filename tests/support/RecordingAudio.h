#pragma once
// The audio service for tests: it keeps the music and sounds switches, records the effects it is asked
// to play (only while sounds are on, as the game's own service) and to stop, the clips of the animation
// sounds and the boy's touch sounds; the voice players report that nothing plays.

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/audio/IAudioManger.h"

namespace game::testing {

class RecordingAudio : public IAudioManger {
 public:
  bool isMusicOn() const override { return music; }
  void SetIsMusicOn(bool on) override { music = on; }
  bool isSoundsOn() const override { return sounds; }
  void SetIsSoundsOn(bool on) override { sounds = on; }
  void PlaySound(SoundName name) override {
    if (!sounds) return;
    heard.push_back(name);
    played.emplace_back(SoundNameText(name));
  }
  void StopPlayOneShotSound(SoundName name) override { stopped.push_back(name); }
  void PlayDollVoiceInMainMenu(float& length) override { length = 0; }
  void PlayTouchVoiceInDressUp(float& length) override { length = 0; }
  void PlayDollVoiceInSkinningCare(float& length) override { length = 0; }
  void PlayDollHappyDressUpSounds(float& length) override { length = 0; }
  void PlayContestItemTouch(float& length) override { length = 0; }
  void PlayNewContestItemCongratulation(float& length) override { length = 0; }
  void PlayDollLiked(float& length) override { length = 0; }
  void PlayAnimationsSound(AudioClipPtr clip) override { played.push_back(clip ? clip->Name() : "none"); }
  void PlayCelebrationSound(AudioClipPtr) override {}
  void PlaySoundsOnStartDate() override {}
  void PlayBoyTouchSound() override { ++boyTouches; }
  void OnPickShower() override {}
  void OnDropShower() override {}
  void StartMusic() override {}
  void TemporaryMuteMusic(bool) override {}

  int Count(SoundName name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }

  bool music = true;
  bool sounds = true;
  /// The effects played, in order.
  std::vector<SoundName> heard;
  /// The effects stopped, in order.
  std::vector<SoundName> stopped;
  /// The effects (by their text) and the animation clips (by name, "none" for none) played, in order.
  std::vector<std::string> played;
  int boyTouches = 0;
};

}  // namespace game::testing

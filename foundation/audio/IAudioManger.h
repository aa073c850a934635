#pragma once
// The audio service as the rest of the game reaches it over the bus.

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Effects by name: the clip of a value is the effects clip whose name is exactly the value's text.
enum class SoundName : int {
  brush = 0,
  button = 1,
  cotton = 2,
  cream = 3,
  patch = 4,
  photo = 5,
  shine = 6,
  shower = 7,
  start_over = 8,
  tweezers = 9,
  logo_sound = 10,
  swing = 11,
  notification = 12,
  magic = 13,
  tooth_brushing = 14,
  food_pop = 15,
  spray = 16,
  whitening = 17,
  success = 18,
  nailsfile = 19,
  nailscutters = 20,
  get_sticker = 21,
};

/// The value's text ("brush", "button", ...).
std::string_view SoundNameText(SoundName name);
/// Effects that do not start again while the effects source still plays (brush, tweezers,
/// tooth_brushing, nailsfile).
bool IsNoRestartSound(SoundName name);

using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

class IAudioManger : public virtual IGlobalSubscriber {
 public:
  virtual bool isMusicOn() const = 0;
  virtual void SetIsMusicOn(bool on) = 0;
  virtual bool isSoundsOn() const = 0;
  virtual void SetIsSoundsOn(bool on) = 0;
  virtual void PlaySound(SoundName name) = 0;
  virtual void StopPlayOneShotSound(SoundName name) = 0;
  /// The voice and contest players report the started clip's length in seconds (0 when nothing plays).
  virtual void PlayDollVoiceInMainMenu(float& lenght) = 0;
  virtual void PlayTouchVoiceInDressUp(float& lenght) = 0;
  virtual void PlayDollVoiceInSkinningCare(float& lenght) = 0;
  virtual void PlayDollHappyDressUpSounds(float& lenght) = 0;
  virtual void PlayContestItemTouch(float& length) = 0;
  virtual void PlayNewContestItemCongratulation(float& length) = 0;
  virtual void PlayDollLiked(float& length) = 0;
  virtual void PlayAnimationsSound(AudioClipPtr clip) = 0;
  virtual void PlayCelebrationSound(AudioClipPtr clip) = 0;
  virtual void PlaySoundsOnStartDate() = 0;
  virtual void PlayBoyTouchSound() = 0;
  virtual void OnPickShower() = 0;
  virtual void OnDropShower() = 0;
  virtual void StartMusic() = 0;
  virtual void TemporaryMuteMusic(bool isMute) = 0;
};
GAME_BUS_INTERFACE(IAudioManger);

}  // namespace game

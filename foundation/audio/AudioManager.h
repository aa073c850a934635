#pragma once
// The scene's one audio service: music, named effects, random doll voices, contest sounds, the shower
// loop and clips handed in by callers. Its seven sources are its own members, on one audio system.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/RandomGenerator.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/platform/PreferenceReader.h"

namespace game {

class AudioManager : public engine::ComponentT<AudioManager, EntityBehaviour>, public IAudioManger {
 public:
  /// The switches are read from `preferences` when the manager wakes; none means a fresh install
  /// (both on). The reader is borrowed.
  explicit AudioManager(engine::AudioSystem& system, const IPreferenceReader* preferences = nullptr);
  AudioManager(const AudioManager& other);

  /// True once the switches are read and the manager is on the bus.
  bool IsInitialize() const { return isInitialize_; }

  bool isMusicOn() const override { return _isMusicOn; }
  void SetIsMusicOn(bool on) override;
  bool isSoundsOn() const override { return isSoundsOn_; }
  void SetIsSoundsOn(bool on) override { isSoundsOn_ = on; }
  /// Throws std::out_of_range("PlaySound(name)") when sounds are on and the clip is missing.
  void PlaySound(SoundName name) override;
  void StopPlayOneShotSound(SoundName name) override;
  void PlayDollVoiceInMainMenu(float& lenght) override { PlayRandom(dollVoiceInMainMenuList, *dollVoiceSource, lenght); }
  void PlayTouchVoiceInDressUp(float& lenght) override { PlayRandom(dollTouchDressUp, *dollVoiceSource, lenght); }
  void PlayDollVoiceInSkinningCare(float& lenght) override {
    PlayRandom(dollVoiceInSkinningCare, *dollVoiceSource, lenght);
  }
  void PlayDollHappyDressUpSounds(float& lenght) override {
    PlayRandom(dollHappyDressUpSounds, *dollVoiceSource, lenght);
  }
  void PlayContestItemTouch(float& length) override { PlayRandom(contestItemTouch, *contestSoundSource, length); }
  void PlayNewContestItemCongratulation(float& length) override {
    PlayRandom(newContestItemCongratulation, *contestSoundSource, length);
  }
  void PlayDollLiked(float& length) override { PlayRandom(dollLiked, *contestSoundSource, length); }
  void PlayAnimationsSound(AudioClipPtr clip) override;
  void PlayCelebrationSound(AudioClipPtr clip) override;
  void PlaySoundsOnStartDate() override;
  void PlayBoyTouchSound() override;
  void OnPickShower() override;
  void OnDropShower() override;
  void StartMusic() override;
  void TemporaryMuteMusic(bool isMute) override;
  /// Empties the effects list and the voice and contest lists (boySounds stays).
  void UpdateSoundsLists();

  /// Whether the effects source plays anything (its main clip or a one-shot).
  bool SoundIsPLaying() const { return sounds->IsPlaying(); }

  // Scene content.
  std::vector<AudioClipPtr> soundsList;
  std::vector<AudioClipPtr> dollVoiceInMainMenuList;
  std::vector<AudioClipPtr> dollTouchDressUp;
  std::vector<AudioClipPtr> dollHappyDressUpSounds;
  std::vector<AudioClipPtr> dollVoiceInSkinningCare;
  std::vector<AudioClipPtr> contestItemTouch;
  std::vector<AudioClipPtr> newContestItemCongratulation;
  std::vector<AudioClipPtr> dollLiked;
  AudioClipPtr boyTouchSound;
  AudioClipPtr startDateSound;
  std::vector<AudioClipPtr> boySounds;

  std::unique_ptr<engine::AudioSource> sounds;
  std::unique_ptr<engine::AudioSource> music;
  std::unique_ptr<engine::AudioSource> dollVoiceSource;
  std::unique_ptr<engine::AudioSource> boyVoiceSource;
  std::unique_ptr<engine::AudioSource> contestSoundSource;
  std::unique_ptr<engine::AudioSource> celebrationSource;
  std::unique_ptr<engine::AudioSource> animationSource;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void MakeSources();
  AudioClipPtr FindSound(SoundName name) const;
  void PlayRandom(const std::vector<AudioClipPtr>& list, engine::AudioSource& source, float& length);
  engine::RandomGenerator& Random();

  engine::AudioSystem* system_;
  bool isInitialize_ = false;
  bool isSoundsOn_ = true;
  bool _isSubscribed = false;
  bool _isMusicOn = true;
  std::optional<double> boySoundDue_;  // game time at which the dating start's second sound plays
  const IPreferenceReader* preferences_ = nullptr;
  std::unique_ptr<engine::RandomGenerator> random_;
};

}  // namespace game

/*
 * Plays the scene's sounds through seven sources, each with its own role, so stopping effects
 * leaves music and voices alone. Awake reads the music and sound switches and joins the event bus.
 * Named effects are looked up by clip name in soundsList, while voices are drawn at random from
 * their lists. The sounds switch is tested when a sound is requested, whereas the music switch
 * works by muting its source. Update plays the one delayed sound that PlaySoundsOnStartDate
 * schedules.
 */
#include "foundation/audio/AudioManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/Random.h"
#include "foundation/bus/EventBus.h"

namespace game {

namespace {
// Indexed by the SoundName value and compared with clip names in FindSound, so the order must
// follow the enum and the spelling the clips.
constexpr const char* kSoundNames[] = {"brush",        "button",         "cotton",   "cream",     "patch",
                                       "photo",        "shine",          "shower",   "start_over", "tweezers",
                                       "logo_sound",   "swing",          "notification", "magic", "tooth_brushing",
                                       "food_pop",     "spray",          "whitening", "success",  "nailsfile",
                                       "nailscutters", "get_sticker"};
// Bits 0, 9, 14 and 19 are set, the places of these names in kSoundNames; reordering the table
// means rebuilding the mask.
constexpr unsigned kNoRestartMask = 0x84201;  // brush, tweezers, tooth_brushing, nailsfile
}  // namespace

std::string_view SoundNameText(SoundName name) {
  auto i = static_cast<size_t>(name);
  return i < std::size(kSoundNames) ? kSoundNames[i] : std::string_view{};
}

bool IsNoRestartSound(SoundName name) {
  auto v = static_cast<unsigned>(name);
  // The bound is the highest set bit and also keeps the shift within the width of the mask.
  return v <= 19 && ((kNoRestartMask >> v) & 1u) != 0;
}

AudioManager::AudioManager(engine::AudioSystem& system, const IPreferenceReader* preferences)
    : system_(&system), preferences_(preferences) {
  MakeSources();
}

// Copies the clips and the borrowed system and reader, but makes new sources, since each manager
// owns its own. Switches, bus flag, pending sound and generator start at their defaults.
AudioManager::AudioManager(const AudioManager& other)
    : engine::ComponentT<AudioManager, EntityBehaviour>(other),
      IAudioManger(other),
      soundsList(other.soundsList),
      dollVoiceInMainMenuList(other.dollVoiceInMainMenuList),
      dollTouchDressUp(other.dollTouchDressUp),
      dollHappyDressUpSounds(other.dollHappyDressUpSounds),
      dollVoiceInSkinningCare(other.dollVoiceInSkinningCare),
      contestItemTouch(other.contestItemTouch),
      newContestItemCongratulation(other.newContestItemCongratulation),
      dollLiked(other.dollLiked),
      boyTouchSound(other.boyTouchSound),
      startDateSound(other.startDateSound),
      boySounds(other.boySounds),
      system_(other.system_),
      preferences_(other.preferences_) {
  MakeSources();
}

void AudioManager::MakeSources() {
  for (auto* source : {&sounds, &music, &dollVoiceSource, &boyVoiceSource, &contestSoundSource, &celebrationSource,
                       &animationSource}) {
    *source = std::make_unique<engine::AudioSource>(*system_);
  }
}

void AudioManager::Awake() {
  // A missing key reads as 1, so music is on unless a stored 0 turns it off.
  SetIsMusicOn(preferences_ == nullptr || preferences_->GetInt("music", 1) != 0);
  SetIsSoundsOn(preferences_ == nullptr || preferences_->GetInt("sounds", 1) != 0);
  EventBus::Subscribe(this);
  // Keeps a following OnEnable from subscribing a second time.
  _isSubscribed = true;
  isInitialize_ = true;
}

void AudioManager::OnEnable() {
  if (!_isSubscribed) {
    EventBus::Subscribe(this);
    _isSubscribed = true;
  }
}

void AudioManager::OnDisable() {
  EventBus::Unsubscribe(this);
  _isSubscribed = false;
}

void AudioManager::Update() {
  if (boySoundDue_ && engine::Time::time() >= *boySoundDue_) {
    // Cleared before playing, so the sound comes once and not on every later frame.
    boySoundDue_.reset();
    if (!boySounds.empty()) sounds->PlayOneShot(boySounds[Random().Index(boySounds.size())]);
  }
}

void AudioManager::SetIsMusicOn(bool on) {
  // Remembered apart from the mute state so that TemporaryMuteMusic can return to it.
  _isMusicOn = on;
  music->SetMute(!on);
}

AudioClipPtr AudioManager::FindSound(SoundName name) const {
  const std::string_view text = SoundNameText(name);
  for (const auto& clip : soundsList) {
    if (clip && clip->Name() == text) return clip;
  }
  return nullptr;
}

void AudioManager::PlaySound(SoundName name) {
  if (!isSoundsOn_) return;
  AudioClipPtr clip = FindSound(name);
  // Checked before the no-restart rule, so a missing clip throws even while another effect is
  // playing.
  if (!clip) throw std::out_of_range("PlaySound(" + std::string(SoundNameText(name)) + ")");
  // The test covers the whole effects source: a brush sound is also skipped while a different
  // effect plays.
  if (IsNoRestartSound(name) && SoundIsPLaying()) return;
  sounds->PlayOneShot(clip);
}

void AudioManager::StopPlayOneShotSound(SoundName name) {
  if (!isSoundsOn_) return;
  if (!FindSound(name)) throw std::invalid_argument("StopPlayOneShotSound");
  sounds->Stop();
}

void AudioManager::PlayRandom(const std::vector<AudioClipPtr>& list, engine::AudioSource& source, float& length) {
  // Set first, so a caller waiting for the voice gets 0 when sounds are off, the list is empty or
  // the drawn entry is null.
  length = 0;
  if (!isSoundsOn_ || list.empty()) return;
  const AudioClipPtr& clip = list[Random().Index(list.size())];
  if (!clip) return;
  length = clip->Length();
  source.PlayOneShot(clip);
}

void AudioManager::PlayAnimationsSound(AudioClipPtr clip) {
  if (isSoundsOn_ && clip) animationSource->PlayOneShot(std::move(clip));
}

void AudioManager::PlayCelebrationSound(AudioClipPtr clip) {
  if (isSoundsOn_ && clip) celebrationSource->PlayOneShot(std::move(clip));
}

void AudioManager::PlaySoundsOnStartDate() {
  if (!isSoundsOn_ || !startDateSound) return;
  sounds->PlayOneShot(startDateSound);
  // The delay is cut to whole milliseconds: a clip of 1.2345 s gives 1234, so the second sound is
  // due 1.234 s from now.
  const double wholeMilliseconds = std::floor(startDateSound->LengthSeconds() * 1000.0);
  boySoundDue_ = engine::Time::time() + wholeMilliseconds / 1000.0;
}

void AudioManager::PlayBoyTouchSound() {
  if (isSoundsOn_ && boyTouchSound) boyVoiceSource->PlayOneShot(boyTouchSound);
}

void AudioManager::OnPickShower() {
  if (!isSoundsOn_) return;
  AudioClipPtr clip = FindSound(SoundName::shower);
  if (!clip) throw std::invalid_argument("OnPickShower");
  // Set as the source's main clip because looping needs one; OnDropShower undoes all three steps.
  sounds->SetClip(clip);
  sounds->SetLoop(true);
  sounds->Play();
}

// Does not look at the sounds switch, so a loop started earlier still ends if sounds were turned
// off meanwhile.
void AudioManager::OnDropShower() {
  sounds->Stop();
  sounds->SetClip(nullptr);
  sounds->SetLoop(false);
}

void AudioManager::StartMusic() {
  music->SetLoop(true);
  music->Play();
}

// Ending a temporary mute does not override the player's switch: with music off, passing false
// still leaves it muted.
void AudioManager::TemporaryMuteMusic(bool isMute) { music->SetMute(isMute || !_isMusicOn); }

void AudioManager::UpdateSoundsLists() {
  for (auto* list : {&soundsList, &dollVoiceInMainMenuList, &dollTouchDressUp, &dollHappyDressUpSounds,
                     &dollVoiceInSkinningCare, &contestItemTouch, &newContestItemCongratulation, &dollLiked}) {
    list->clear();
  }
}

engine::RandomGenerator& AudioManager::Random() {
  // Seeded from the engine's shared sequence, so a seeded run plays the same voices.
  if (!random_) random_ = std::make_unique<engine::RandomGenerator>(static_cast<uint64_t>(engine::Random::Range(0, 1 << 30)));
  return *random_;
}

}  // namespace game

/*
 * Connects the settings controls to the preferences, the audio service, the language menu and the
 * link opener. Awake binds the listeners, and Start reads the audio state and builds the language
 * menu. Button presses start tasks that shrink the picture, apply the visible change and grow it
 * back. Those tasks hold a checked reference to the pop-up because it may disappear during a wait.
 * The two switch flags are the shared state from which the sprites and labels are drawn.
 */
#include "menu/SettingsPopUp.h"

#include <optional>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Resources.h"

namespace game {
namespace {

// The image is looked up on the button's own object; a missing button or image gives null, and the
// callers then skip the picture.
engine::Image* ImageOf(engine::Button* button) {
  return button != nullptr ? button->gameObject().GetComponent<engine::Image>() : nullptr;
}

/// The on/off label shows one of its two texts.
void ShowOnOff(TMPProWithFontOnOff* label, bool on) {
  engine::Text* field = label != nullptr ? label->TextField() : nullptr;
  if (field != nullptr) field->text = on ? label->TextOn : label->TextOff;
}

/// Scales the target and waits until the tween ends (or is killed with its target).
engine::Task<void> ScaleTo(engine::Transform& target, float scale, float seconds) {
  engine::TweenHandle tween = engine::UiTweens::Scale(target, scale, seconds);
  co_await tween.AwaitCompletion();
}

}  // namespace

// ILocalizationElement is a virtual base, so this class has to initialise it itself. The switch
// flags, the language menu and the localization pointer are not copied: a copy sets up its own in
// Awake and Start, and sharing the pointer would subscribe the wrong object.
SettingsPopUp::SettingsPopUp(const SettingsPopUp& other)
    : ILocalizationElement(other),
      ComponentT(other),
      IGettingEventThenLanguageChanged(other),
      timeBtnAnim(other.timeBtnAnim),
      sounds(other.sounds),
      soundsOn(other.soundsOn),
      soundsOff(other.soundsOff),
      soundsText(other.soundsText),
      music(other.music),
      musicOn(other.musicOn),
      musicOff(other.musicOff),
      musicText(other.musicText),
      close(other.close),
      dropdownMenu(other.dropdownMenu),
      arrow(other.arrow),
      arrowDown(other.arrowDown),
      arrowUp(other.arrowUp),
      flags(other.flags),
      consentSettings(other.consentSettings),
      versionLabel(other.versionLabel),
      services(other.services) {}

SettingsPopUp::~SettingsPopUp() = default;

void SettingsPopUp::Reflect(engine::FieldVisitor& v) {
  v.Field("timeBtnAnim", timeBtnAnim);
  v.Reference("sounds", sounds);
  v.Reference("soundsText", soundsText);
  v.Reference("music", music);
  v.Reference("musicText", musicText);
  v.Reference("close", close);
  v.Reference("dropdownMenu", dropdownMenu);
  v.Reference("arrow", arrow);
  v.Reference("consentSettings", consentSettings);
  v.Reference("versionLabel", versionLabel);
}

void SettingsPopUp::Awake() {
  // OnEnable and OnDisable use this pointer without a null check, so it has to be set before
  // either runs.
  _localizationElement = this;
  BindControls();
}

void SettingsPopUp::BindControls() {
  if (engine::Button* b = sounds.Get()) b->onClick.AddListener([this] { OnSoundsBtnClick(); });
  if (engine::Button* b = music.Get()) b->onClick.AddListener([this] { OnMusicBtnClick(); });
  if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { Close(); });
  if (CustomDropDown* d = dropdownMenu.Get()) {
    // The index passed by the event is ignored; the handler reads the drop-down's current value
    // instead.
    d->onValueChanged.AddListener([this](int) { OnChoseLanguage(); });
    d->onShow.AddListener([this] { OnOpenDropDown(); });
  }
}

void SettingsPopUp::Start() {
  if (CustomDropDown* d = dropdownMenu.Get()) {
    // Built after the listeners are bound, which is why the handlers test the menu for null before
    // using it.
    _dropDownMenu = std::make_unique<ChoseLanguageDropDownMenu>(*d, arrowDown, arrowUp, arrow.Get(), timeBtnAnim,
                                                                flags, services.gameData);
  }
  // With no audio service on the bus both switches keep their default of on.
  if (IAudioManger* audio = EventBus::GetSubscribers<IAudioManger>().FirstOrDefault()) {
    _isMusicOn = audio->isMusicOn();
    _isSoundsOn = audio->isSoundsOn();
  }
  if (engine::GameObject* consent = consentSettings.Get()) {
    // A missing service counts as Unknown, so the consent entry is shown only for Required and
    // Obtained.
    const ConsentStatus status = services.consent != nullptr ? services.consent->GetConsentStatus() : ConsentStatus::Unknown;
    consent->SetActive(status == ConsentStatus::Required || status == ConsentStatus::Obtained);
  }
  // The sprites and texts are drawn from the two flags, so this has to follow the audio read
  // above.
  SetSpriteForSoundsBtn();
  SetSpriteForMusicBtn();
  SetTextForMusicBtn();
  SetTextForSoundsBtn();
  SetVersion();
}

void SettingsPopUp::Show() { gameObject().SetActive(true); }

void SettingsPopUp::Close() {
  PopUp::Close();
  CloseAnimated(engine::Ref<SettingsPopUp>(this)).Forget();
}

// The object stays active through both halves of the bounce, about 0.1 s at the default 0.05 s
// each, and is hidden only at the end. Without a close image it is hidden at once. It is
// deactivated rather than destroyed, so Show can bring it back.
engine::Task<void> SettingsPopUp::CloseAnimated(engine::Ref<SettingsPopUp> self) {
  self->PlaySound();
  engine::Image* image = ImageOf(self->close.Get());
  if (image != nullptr) {
    engine::Ref<engine::Image> target(image);
    co_await ScaleTo(image->transform(), kPressedScale, self->timeBtnAnim);
    // Either the pop-up or the image may be gone after a wait, so both are tested before the
    // second half touches them.
    if (!self || !target) co_return;
    co_await ScaleTo(target->transform(), 1.0f, self->timeBtnAnim);
    if (!self) co_return;
  }
  self->gameObject().SetActive(false);
}

void SettingsPopUp::SetSpriteForSoundsBtn() {
  if (engine::Image* image = ImageOf(sounds.Get())) image->sprite = _isSoundsOn ? soundsOn : soundsOff;
}

void SettingsPopUp::SetSpriteForMusicBtn() {
  if (engine::Image* image = ImageOf(music.Get())) image->sprite = _isMusicOn ? musicOn : musicOff;
}

void SettingsPopUp::SetTextForMusicBtn() { ShowOnOff(musicText.Get(), _isMusicOn); }
void SettingsPopUp::SetTextForSoundsBtn() { ShowOnOff(soundsText.Get(), _isSoundsOn); }

void SettingsPopUp::OnChangeLanguage() {
  ILocalizationManager* localization = EventBus::GetSubscribers<ILocalizationManager>().FirstOrDefault();
  if (localization == nullptr) return;
  // Each key holds the on text and the off text, split at "|" by the label.
  if (TMPProWithFontOnOff* label = musicText.Get()) label->SetText(localization->GetText("key.music"));
  if (TMPProWithFontOnOff* label = soundsText.Get()) label->SetText(localization->GetText("key.sounds"));
  // New texts alone do not choose between on and off, so the visible one is picked again from the
  // flags.
  SetTextForMusicBtn();
  SetTextForSoundsBtn();
}

void SettingsPopUp::SetVersion() {
  engine::Text* label = versionLabel.Get();
  if (label == nullptr) return;
  const std::optional<std::string> version = Resources::LoadText("version");
  if (version) {
    // The remote id goes on a second line, which stays empty when no id function is set.
    label->text = *version + "\n" + (services.remoteUserId ? services.remoteUserId() : std::string());
    label->gameObject().SetActive(true);
  } else {
    label->text = " ";
    label->gameObject().SetActive(false);
  }
}

void SettingsPopUp::PlaySound() {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::button); });
}

void SettingsPopUp::OnMusicBtnClick() { ToggleSwitch(engine::Ref<SettingsPopUp>(this), Switch::Music).Forget(); }
void SettingsPopUp::OnSoundsBtnClick() { ToggleSwitch(engine::Ref<SettingsPopUp>(this), Switch::Sounds).Forget(); }

// The flag, the preference and the audio service change before the first wait, so the setting
// holds even if the pop-up disappears during the animation. Only the sound, the sprite and the
// label wait for the shrink.
engine::Task<void> SettingsPopUp::ToggleSwitch(engine::Ref<SettingsPopUp> self, Switch which) {
  const bool isMusic = which == Switch::Music;
  // This reference points into the component, so it is used only before the first wait; the local
  // copy below serves the store and the audio call.
  bool& state = isMusic ? self->_isMusicOn : self->_isSoundsOn;
  state = !state;
  const bool on = state;
  if (GameDataManager* data = self->services.gameData) {
    if (isMusic) {
      data->SaveMusicState(on ? 1 : 0);
    } else {
      data->SaveSoundsState(on ? 1 : 0);
    }
  }
  EventBus::RaiseEvent<IAudioManger>([isMusic, on](IAudioManger* a) {
    if (isMusic) {
      a->SetIsMusicOn(on);
    } else {
      a->SetIsSoundsOn(on);
    }
  });
  engine::Image* image = ImageOf(isMusic ? self->music.Get() : self->sounds.Get());
  // Made before the wait so the image can be tested afterwards; with no image it is empty and both
  // halves of the bounce are skipped.
  engine::Ref<engine::Image> target(image);
  if (image != nullptr) co_await ScaleTo(image->transform(), kPressedScale, self->timeBtnAnim);
  if (!self) co_return;
  // Played after the switch: turning sounds off silences this press too.
  self->PlaySound();
  // The setters read the flag afresh, so if the button was pressed again during the shrink, the
  // picture shows the latest state and not the one this press set.
  if (isMusic) {
    self->SetSpriteForMusicBtn();
    self->SetTextForMusicBtn();
  } else {
    self->SetSpriteForSoundsBtn();
    self->SetTextForSoundsBtn();
  }
  if (target) co_await ScaleTo(target->transform(), 1.0f, self->timeBtnAnim);
}

void SettingsPopUp::OnChoseLanguage() {
  PlaySound();
  CustomDropDown* d = dropdownMenu.Get();
  // Both are needed: the listener is bound in Awake, but the menu exists only after Start.
  if (_dropDownMenu && d != nullptr) _dropDownMenu->OnChoseLanguage(d->value());
}

void SettingsPopUp::OnOpenDropDown() { OpenDropDown(engine::Ref<SettingsPopUp>(this)).Forget(); }

engine::Task<void> SettingsPopUp::OpenDropDown(engine::Ref<SettingsPopUp> self) {
  self->PlaySound();
  engine::Ref<engine::Image> target = self->arrow;
  if (target) co_await ScaleTo(target->transform(), kPressedScale, self->timeBtnAnim);
  if (!self) co_return;
  // Called between the two halves, so the arrow changes while it is at its smallest.
  if (self->_dropDownMenu) self->_dropDownMenu->OnOpenDropDown();
  if (target) co_await ScaleTo(target->transform(), 1.0f, self->timeBtnAnim);
}

void SettingsPopUp::OnPrivacyPolicyClick() {
  services.OpenUrl(services.platform != nullptr ? services.platform->GetURLPrivacyPolicy() : std::string(),
                   "the privacy policy");
}

void SettingsPopUp::OnTermsOfUseClick() {
  services.OpenUrl(services.platform != nullptr ? services.platform->GetURLTermsOfUse() : std::string(),
                   "the terms of use");
}

void SettingsPopUp::OnConsentSettingsClick() {
  if (services.consent == nullptr) {
    DebugLog::LogWarning("SettingsPopUp: no consent service");
    return;
  }
  // The callback captures nothing, so it does not depend on the pop-up still existing when the
  // form is dismissed. No error value means there is nothing to log.
  services.consent->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
    if (error) engine::PlatformLog::Error("Error showing privacy options form with error: " + *error);
  });
}

void TermsOfUseButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  // Uses this button's own copy of the services, so it works without the settings pop-up; with no
  // platform the empty address is only logged.
  services.OpenUrl(services.platform != nullptr ? services.platform->GetURLTermsOfUse() : std::string(),
                   "the terms of use");
}

}  // namespace game

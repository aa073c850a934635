#pragma once
// The settings pop-up of the main menu: music and sound switches (kept in the preferences and the
// audio service), the language drop-down, the privacy, terms and consent links and the version label
// with the player's remote id. It is made once with the scene and only shown and hidden.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/localization/ILocalizationManager.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/PopUp.h"
#include "menu/ChoseLanguageDropDownMenu.h"
#include "menu/PopUpServices.h"

namespace game {

class SettingsPopUp : public engine::ComponentT<SettingsPopUp, PopUp>, public IGettingEventThenLanguageChanged {
 public:
  static constexpr float kPressedScale = 0.8f;

  SettingsPopUp() { popUpName = PopUpName::SettingsPopUp; }
  SettingsPopUp(const SettingsPopUp& other);
  ~SettingsPopUp() override;

  /// Seconds of each half of a press animation.
  float timeBtnAnim = 0.05f;
  engine::Ref<engine::Button> sounds;
  std::shared_ptr<engine::Sprite> soundsOn;
  std::shared_ptr<engine::Sprite> soundsOff;
  engine::Ref<TMPProWithFontOnOff> soundsText;
  engine::Ref<engine::Button> music;
  std::shared_ptr<engine::Sprite> musicOn;
  std::shared_ptr<engine::Sprite> musicOff;
  engine::Ref<TMPProWithFontOnOff> musicText;
  engine::Ref<engine::Button> close;
  engine::Ref<CustomDropDown> dropdownMenu;
  engine::Ref<engine::Image> arrow;
  std::shared_ptr<engine::Sprite> arrowDown;
  std::shared_ptr<engine::Sprite> arrowUp;
  /// The flag atlas the languages name, one sprite per language.
  std::shared_ptr<const engine::SpriteAtlas> flags;
  engine::Ref<engine::GameObject> consentSettings;
  engine::Ref<engine::Text> versionLabel;
  MenuPopUpServices services;

  bool IsDestroyOnClose() const override { return false; }
  /// Activates the pop-up's object.
  void Show() override;
  /// Reports the closing at once, then bounces the close button and hides the pop-up; runs on by itself.
  void Close() override;

  /// Flips the switch, stores it, tells the audio service and bounces the button; runs on by itself.
  void OnSoundsBtnClick();
  void OnMusicBtnClick();
  void OnChoseLanguage();
  /// Bounces the arrow and points it up; runs on by itself.
  void OnOpenDropDown();
  void OnPrivacyPolicyClick();
  void OnTermsOfUseClick();
  void OnConsentSettingsClick();

  void OnChangeLanguage() override;
  /// The "version" text and the remote user id; hidden without the text.
  void SetVersion();
  void SetSpriteForSoundsBtn();
  void SetSpriteForMusicBtn();
  void SetTextForMusicBtn();
  void SetTextForSoundsBtn();
  void PlaySound();

  bool isMusicOn() const { return _isMusicOn; }
  bool isSoundsOn() const { return _isSoundsOn; }
  ChoseLanguageDropDownMenu* dropDownMenu() const { return _dropDownMenu.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { _localizationElement->SubscribeOnLanguageChange(); }
  void OnDisable() override { _localizationElement->UnSubscribeOnLanguageChange(); }
  void Start() override;

 private:
  enum class Switch { Music, Sounds };
  static engine::Task<void> ToggleSwitch(engine::Ref<SettingsPopUp> self, Switch which);
  static engine::Task<void> OpenDropDown(engine::Ref<SettingsPopUp> self);
  static engine::Task<void> CloseAnimated(engine::Ref<SettingsPopUp> self);
  void BindControls();

  bool _isMusicOn = true;
  bool _isSoundsOn = true;
  std::unique_ptr<ChoseLanguageDropDownMenu> _dropDownMenu;
  ILocalizationElement* _localizationElement = nullptr;
};

/// A tappable text or picture that opens the terms of use.
class TermsOfUseButton : public engine::ComponentT<TermsOfUseButton, EntityBehaviour>,
                         public engine::IPointerClickHandler {
 public:
  TermsOfUseButton() = default;
  TermsOfUseButton(const TermsOfUseButton& other)
      : ComponentT(other), engine::IPointerClickHandler(other), services(other.services) {}

  MenuPopUpServices services;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace game

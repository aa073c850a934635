/*
 * Tests the settings pop-up together with the menu buttons that open pop-ups. Build assembles it
 * inactive under the holder and registers it, and Open shows it through the manager and runs one
 * frame. Text and language menu tests need a LocalizationManager in the scene before Open, because
 * the first showing already reads the language. A switch or language choice is stored at the
 * click, while pictures and scales follow over the next frames, so the tests check both moments.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/buttons/IButtonClickTracker.h"
#include "foundation/helpers/DebugLog.h"
#include "menu/MainMenuButtons.h"
#include "menu/PopUpServices.h"
#include "menu/SettingsPopUp.h"
#include "tests/menu/PopUpFixture.h"

namespace game::testing {
namespace {

// A sprite without a texture is enough here, since the tests tell pictures apart by pointer and
// the language menu finds flags by name.
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
  auto sprite = engine::Sprite::Create(nullptr);
  sprite->SetName(name);
  return sprite;
}

class Consent final : public IUserConsent {
 public:
  ConsentStatus GetConsentStatus() const override { return status; }
  // The callback runs inside the call, so a test can check the result straight away without
  // waiting for a frame.
  void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> dismissed) override {
    ++forms;
    dismissed(error);
  }
  ConsentStatus status = ConsentStatus::NotRequired;
  std::optional<std::string> error;
  int forms = 0;
};

class SettingsTest : public PopUpTest {
 protected:
  SettingsTest() {
    auto atlas = std::make_shared<engine::SpriteAtlas>("flags");
    // The flag names end in "(Clone)" while the languages do not, so matching the two has to allow
    // for the suffix. The order is that of the language list, which lets a test compare flag and
    // language by index.
    for (const char* n : {"English", "French", "German", "Spanish"}) atlas->Add(Named(std::string(n) + "(Clone)"));
    flags = atlas;
  }

  /// Builds the pop-up under the holder (inactive until Open), as the scene holds it.
  void Build() {
    engine::GameObject& root = Ui("Settings", &holder->transform());
    // Stays inactive until Open, so all the fields below are set before the pop-up wakes.
    root.SetActive(false);
    popUp = &root.AddComponent<SettingsPopUp>();
    auto button = [&](const char* name) {
      engine::GameObject& go = Ui(name, &root.transform());
      go.AddComponent<engine::Image>();
      return &go.AddComponent<engine::Button>();
    };
    auto onOff = [&](const char* name) {
      engine::GameObject& go = Ui(name, &root.transform());
      go.AddComponent<engine::Text>();
      return &go.AddComponent<TMPProWithFontOnOff>();
    };
    popUp->sounds = button("Sounds");
    popUp->music = button("Music");
    popUp->close = button("Close");
    popUp->soundsOn = Named("soundsOn");
    popUp->soundsOff = Named("soundsOff");
    popUp->musicOn = Named("musicOn");
    popUp->musicOff = Named("musicOff");
    popUp->soundsText = onOff("SoundsText");
    popUp->musicText = onOff("MusicText");
    engine::GameObject& dropdown = Ui("Language", &root.transform());
    dropdown.GetComponent<engine::RectTransform>()->SetSizeDelta({300, 80});
    popUp->dropdownMenu = &dropdown.AddComponent<CustomDropDown>();
    popUp->arrow = &Ui("Arrow", &root.transform()).AddComponent<engine::Image>();
    popUp->arrowDown = Named("down");
    popUp->arrowUp = Named("up");
    popUp->arrow->sprite = popUp->arrowDown;
    popUp->flags = flags;
    popUp->consentSettings = &Ui("Consent", &root.transform());
    popUp->versionLabel = &Ui("Version", &root.transform()).AddComponent<engine::Text>();
    MenuPopUpServices s = Services();
    s.remoteUserId = [] { return std::string("user-42"); };
    // The pop-up gets a pointer to the fixture's member, so a test can still change the status or
    // the error after Build.
    s.consent = &consent;
    popUp->services = s;
    manager->AddPopUp(*popUp);
  }
  void Open() {
    // A fatal assertion here leaves only this helper, and the calling test carries on.
    ASSERT_EQ(manager->OnCallPopUp(PopUpName::SettingsPopUp), popUp);
    Frames(1);
  }
  static void Click(engine::Button* b) {
    engine::PointerEventData e;
    b->OnPointerClick(e);
  }
  const std::shared_ptr<engine::Sprite>& SpriteOf(engine::Button* b) { return b->gameObject().GetComponent<engine::Image>()->sprite; }
  static const std::string& Shown(TMPProWithFontOnOff* label) { return label->TextField()->text; }

  std::shared_ptr<const engine::SpriteAtlas> flags;
  Consent consent;
  // Not owned: the object belongs to the scene, and each Build makes this point to a new one.
  SettingsPopUp* popUp = nullptr;
};

TEST_F(SettingsTest, MenuButtonsOpenTheirPopUpsByNameAndReportTheirIds) {
  struct Reports final : IButtonClickTracker {
    void SendButtonClick(const std::string& id) override { ids.push_back(id); }
    std::vector<std::string> ids;
  };
  auto reports = std::make_shared<Reports>();
  // The tracker is shared by all buttons in the process, so it is taken out again at the end of
  // the test.
  ButtonClickTracking::SetTracker(reports);
  struct Case {
    PopUpName name;
    std::string id;
  };
  // The buttons are collected in this same order, so index i below means the same entry in both
  // lists.
  const Case cases[] = {{PopUpName::Contest, "contest"}, {PopUpName::GalleryPanel, "gallery"},
                        {PopUpName::SettingsPopUp, "settings"}};
  std::vector<engine::Button*> buttons;
  for (const Case& c : cases) {
    engine::GameObject& target = engine.scene().CreateGameObject(PopUpNameText(c.name), &holder->transform());
    target.SetActive(false);
    // A bare pop-up under the right name is enough, because the button asks the manager by name.
    // It is kept on close, like a pop-up that lives in the scene.
    struct Plain final : engine::ComponentT<Plain, PopUp> {
      bool IsDestroyOnClose() const override { return false; }
    };
    target.AddComponent<Plain>().popUpName = c.name;
    manager->AddPopUp(*target.GetComponent<Plain>());
    engine::GameObject& go = Ui(std::string("Button ") + c.id);
    buttons.push_back(&go.AddComponent<engine::Button>());
    // The component's class decides which pop-up the button opens, as no name is passed to it.
    if (c.name == PopUpName::Contest) go.AddComponent<FashionWeekendButton>();
    if (c.name == PopUpName::GalleryPanel) go.AddComponent<GalleryButton>();
    if (c.name == PopUpName::SettingsPopUp) go.AddComponent<SettingsButton>();
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    audio.heard.clear();
    Click(buttons[i]);
    EXPECT_TRUE(manager->IsShowingPopUp(cases[i].name)) << cases[i].id;
    EXPECT_EQ(audio.heard, std::vector<SoundName>{SoundName::button}) << cases[i].id;
  }
  EXPECT_EQ(reports->ids, (std::vector<std::string>{"contest", "gallery", "settings"}));
  ButtonClickTracking::SetTracker({});
}

TEST_F(SettingsTest, MenuButtonForAMissingPopUpIsLoggedAndChangesNothing) {
  engine::GameObject& go = Ui("Gallery");
  auto& ui = go.AddComponent<engine::Button>();
  go.AddComponent<GalleryButton>();
  // Starts capturing just before the click, so that messages from the set-up cannot satisfy the
  // check.
  engine::ScopedLogCapture capture;
  Click(&ui);
  EXPECT_TRUE(capture.Contains("OnCallPopUp"));
  EXPECT_FALSE(manager->HasActivePopUps());
}

TEST_F(SettingsTest, FirstShowingReadsTheSwitchesAndTextsInTheCurrentLanguage) {
  StartLocalization();
  // Turned off before the pop-up is built, so the off picture and text must come from reading the
  // audio state at the first showing.
  audio.music = false;
  Build();
  Open();
  EXPECT_FALSE(popUp->isMusicOn());
  EXPECT_TRUE(popUp->isSoundsOn());
  EXPECT_EQ(SpriteOf(popUp->music.Get()), popUp->musicOff);
  EXPECT_EQ(SpriteOf(popUp->sounds.Get()), popUp->soundsOn);
  EXPECT_EQ(Shown(popUp->musicText.Get()), "English music off");
  EXPECT_EQ(Shown(popUp->soundsText.Get()), "English sounds on");
}

TEST_F(SettingsTest, MusicSwitchIsStoredToldToTheAudioAndShownAfterThePress) {
  StartLocalization();
  Build();
  Open();
  audio.heard.clear();
  Click(popUp->music.Get());
  EXPECT_FALSE(audio.music);
  // Stored as 0 or 1, so -1 would mean that the key was never written.
  EXPECT_EQ(Reloaded().GetInt("music", -1), 0);
  EXPECT_EQ(SpriteOf(popUp->music.Get()), popUp->musicOn) << "the picture changes at the bottom of the press";
  // After two frames the button is still shrunk by the press. Ten more bring the scale back to 1
  // with the new picture in place.
  Frames(2);
  EXPECT_LT(popUp->music->transform().localScale().x, 1.0f);
  Frames(10);
  EXPECT_EQ(SpriteOf(popUp->music.Get()), popUp->musicOff);
  EXPECT_EQ(Shown(popUp->musicText.Get()), "English music off");
  EXPECT_FLOAT_EQ(popUp->music->transform().localScale().x, 1.0f);
  EXPECT_EQ(audio.heard, std::vector<SoundName>{SoundName::button});

  // The second press must undo the first in all three places: the audio, the stored value and the
  // label.
  Click(popUp->music.Get());
  Frames(12);
  EXPECT_TRUE(audio.music);
  EXPECT_EQ(Reloaded().GetInt("music", -1), 1);
  EXPECT_EQ(Shown(popUp->musicText.Get()), "English music on");
}

TEST_F(SettingsTest, SoundsOffSilencesItsOwnPress) {
  StartLocalization();
  Build();
  Open();
  audio.heard.clear();
  Click(popUp->sounds.Get());
  Frames(12);
  EXPECT_FALSE(audio.sounds);
  EXPECT_EQ(Reloaded().GetInt("sounds", -1), 0);
  // The music press is heard once, but here the sounds are already off when the press would play
  // its own.
  EXPECT_TRUE(audio.heard.empty()) << "the press's sound comes after the switch";
  EXPECT_EQ(SpriteOf(popUp->sounds.Get()), popUp->soundsOff);
  EXPECT_EQ(Shown(popUp->soundsText.Get()), "English sounds off");
}

TEST_F(SettingsTest, LanguageMenuListsEveryLanguageWithItsFlagAndTheCurrentOneChosen) {
  auto& localization = engine.scene().CreateGameObject("Localization").AddComponent<LocalizationManager>(
      languages, nullptr);
  // Index 2 is German, counted from 0. It is chosen before the pop-up exists, so the menu has to
  // start on it and not on the first entry.
  localization.OnSwapLanguage(2);
  Build();
  Open();
  const auto& options = popUp->dropdownMenu->options;
  ASSERT_EQ(options.size(), 4u);
  const char* names[] = {"English", "French", "German", "Spanish"};
  for (size_t i = 0; i < options.size(); ++i) {
    EXPECT_EQ(options[i].text, names[i]);
    EXPECT_EQ(options[i].image, flags->GetSprites()[i]);
  }
  EXPECT_EQ(popUp->dropdownMenu->value(), 2);
  EXPECT_EQ(Shown(popUp->musicText.Get()), "German music on");
}

TEST_F(SettingsTest, ChoosingALanguageStoresItSwapsAndRetextsAndTurnsTheArrowBack) {
  LocalizationManager& localization = StartLocalization();
  Build();
  Open();
  CustomDropDown& dropdown = *popUp->dropdownMenu;
  audio.heard.clear();
  engine::PointerEventData e;
  dropdown.OnPointerClick(e);
  ASSERT_TRUE(dropdown.IsExpanded());
  // Twelve frames let the arrow finish its turn, since its picture changes during the animation
  // and not at the click.
  Frames(12);
  EXPECT_EQ(popUp->arrow->sprite, popUp->arrowUp);
  EXPECT_EQ(audio.heard.size(), 1u);

  // The fourth row of the open list.
  engine::Transform* row = dropdown.list()->transform().GetChild(3);
  ASSERT_NE(row, nullptr);
  row->gameObject().GetComponent<engine::Button>()->OnPointerClick(e);
  // Storing, swapping and new texts are all checked before another frame runs, so they must happen
  // within the click. Only the list's closing and the arrow may take time.
  EXPECT_EQ(Reloaded().GetInt("language", -1), 3);
  EXPECT_EQ(localization.CurrLanguage().name, SystemLanguage::Spanish);
  EXPECT_EQ(Shown(popUp->musicText.Get()), "Spanish music on");
  EXPECT_EQ(Shown(popUp->soundsText.Get()), "Spanish sounds on");
  Frames(12);
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(popUp->arrow->sprite, popUp->arrowDown);
  EXPECT_FLOAT_EQ(popUp->arrow->transform().localScale().x, 1.0f);
}

TEST_F(SettingsTest, LanguagesWithoutTheCurrentOneOrAFlagStopTheSetUp) {
  struct Case {
    const char* what;
    std::function<void(LocalizationManager&, std::shared_ptr<const engine::SpriteAtlas>&)> spoil;
  };
  // Each row breaks one precondition of the menu: the list is empty, the first and current
  // language is removed from it, or the atlas holds the English flag only, so French has none.
  const Case cases[] = {
      {"no languages", [](LocalizationManager& l, auto&) { l.languages.languages.clear(); }},
      {"current language not listed",
       [](LocalizationManager& l, auto&) { l.languages.languages.erase(l.languages.languages.begin()); }},
      {"a language without its flag",
       [](LocalizationManager&, auto& atlasOut) {
         auto atlas = std::make_shared<engine::SpriteAtlas>("flags");
         atlas->Add(Named("English(Clone)"));
         atlasOut = atlas;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& go = engine.scene().CreateGameObject("Localization");
    auto& localization = go.AddComponent<LocalizationManager>(languages);
    std::shared_ptr<const engine::SpriteAtlas> atlas = flags;
    c.spoil(localization, atlas);
    engine::GameObject& canvas = Ui("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& dropdown = Ui("Language", &canvas.transform()).AddComponent<CustomDropDown>();
    // The exception is caught by hand because its text matters too: it has to name the class that
    // refused the set-up.
    try {
      ChoseLanguageDropDownMenu menu(dropdown, nullptr, nullptr, nullptr, 0.05f, atlas, &gameData);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("ChoseLanguageDropDownMenu"), std::string::npos);
    }
    // Both objects must be gone before the next row, which creates its own localization and
    // canvas.
    engine::Destroy(go);
    engine::Destroy(canvas);
    Frames(1);
  }
}

TEST_F(SettingsTest, VersionLabelShowsVersionAndUserIdOrHidesWithoutAVersion) {
  StartLocalization();
  // Registered before the pop-up opens, because the label is filled during the showing. The
  // version comes first and the user id follows on a second line.
  Resources::RegisterText("version", "1.4.2 (310)");
  Build();
  Open();
  EXPECT_EQ(popUp->versionLabel->text, "1.4.2 (310)\nuser-42");
  EXPECT_TRUE(popUp->versionLabel->gameObject().activeSelf());

  Resources::Clear();
  // Called directly to read the version again without reopening. With no version the user id is
  // dropped too, and the label's object is switched off.
  popUp->SetVersion();
  EXPECT_EQ(popUp->versionLabel->text, " ");
  EXPECT_FALSE(popUp->versionLabel->gameObject().activeSelf());
}

TEST_F(SettingsTest, CloseReportsAtOnceThenBouncesAndHidesAndShowReopens) {
  StartLocalization();
  Build();
  Open();
  Click(popUp->close.Get());
  // The manager forgets the pop-up at the click, while the object stays active until the bounce
  // has played.
  EXPECT_FALSE(manager->IsShowingPopUp(PopUpName::SettingsPopUp));
  EXPECT_TRUE(popUp->gameObject().activeSelf()) << "hidden after the bounce";
  Frames(12);
  EXPECT_FALSE(popUp->gameObject().activeSelf());
  // The true argument takes in inactive objects, without which the hidden pop-up would not be
  // found.
  EXPECT_NE(engine.scene().FindFirstObjectOfType<SettingsPopUp>(true), nullptr) << "kept, not destroyed";
  Open();
  EXPECT_TRUE(popUp->gameObject().activeSelf());
  // A second set-up that added the languages again would leave eight options.
  EXPECT_EQ(popUp->dropdownMenu->options.size(), 4u) << "the menu is built once and kept";
}

TEST_F(SettingsTest, ConsentButtonFollowsTheConsentStatus) {
  struct Case {
    ConsentStatus status;
    bool shown;
  };
  StartLocalization();
  for (const Case& c : {Case{ConsentStatus::Unknown, false}, Case{ConsentStatus::NotRequired, false},
                        Case{ConsentStatus::Required, true}, Case{ConsentStatus::Obtained, true}}) {
    // Set before Build and Open, since the button's visibility is decided while the pop-up is
    // being shown.
    consent.status = c.status;
    Build();
    Open();
    EXPECT_EQ(popUp->consentSettings->activeSelf(), c.shown) << static_cast<int>(c.status);
    // The next status needs a pop-up that has never been shown, so this one is removed before
    // Build registers another under the same name.
    engine::Destroy(popUp->gameObject());
    Frames(1);
  }
}

TEST_F(SettingsTest, ConsentFormErrorIsOnlyLogged) {
  StartLocalization();
  Build();
  Open();
  // The fake form hands this text to the dismissed callback. The pop-up logs it and stays open.
  consent.error = "no network";
  engine::ScopedLogCapture capture;
  popUp->OnConsentSettingsClick();
  EXPECT_EQ(consent.forms, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Error showing privacy options form with error: no network"));
  EXPECT_TRUE(popUp->gameObject().activeSelf());
}

TEST_F(SettingsTest, PrivacyAndTermsLinksOpenThePlatformsAddresses) {
  StartLocalization();
  Build();
  Open();
  popUp->OnPrivacyPolicyClick();
  popUp->OnTermsOfUseClick();
  // This link stands outside the pop-up and has services of its own. It handles the click itself,
  // without an engine button, and accounts for the second terms address in the list.
  auto& terms = Ui("Terms").AddComponent<TermsOfUseButton>();
  terms.services = Services();
  engine::PointerEventData e;
  terms.OnPointerClick(e);
  EXPECT_EQ(urls.opened, (std::vector<std::string>{kPrivacyUrl, kTermsUrl, kTermsUrl}));
}

}  // namespace
namespace {

TEST(MenuPopUpServicesTest, ALinkWithoutAnAddressSaysSoWithTheGamesDebugLogOff) {
  // The game's own log is switched off to show that the warning goes to the engine's log directly.
  // The switch is global, so it is turned on again before the check.
  DebugLog::SetEnable(false);
  engine::ScopedLogCapture capture;
  MenuPopUpServices services;
  services.OpenUrl("", "the privacy policy");
  DebugLog::SetEnable(true);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "No address to open for the privacy policy"));
}

}  // namespace
}  // namespace game::testing

/*
 * Plays through the privacy, settings and connection pop-ups as a player would, from launch to the
 * values left on disk. Options and earlier answers are put in place before a launch, since the
 * scene is built from them; the tests then run frames until a pop-up shows, tap or drag its parts,
 * and read both the live objects and the stored preferences. A second launch in one test works on
 * the same folders, which is how a remembered answer is proved. The connection test swaps a
 * missing config file for a real one while the game runs.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "foundation/audio/AudioManager.h"
#include "menu/FailConnectionPopUp.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "menu/SettingsPopUp.h"
#include "scene/PopUpParts.h"
#include "tests/scene/PopUpSceneFixture.h"

namespace game::testing {
namespace {

// An empty reference gives a text no label would hold, so a missing label fails the comparison
// with a readable message instead of being dereferenced.
std::string TextOf(const engine::Ref<engine::Text>& text) {
  return text ? text->text : "<none>";
}

TEST_F(PopUpSceneTest, AFirstLaunchWaitsAtThePrivacyPopUpUntilAnAgeIsAcceptedAndTheNextLaunchSkipsIt) {
  // Capturing starts before the launch, so the check for the missing translation key covers the
  // opening of the pop-up as well as the age change.
  engine::ScopedLogCapture log;
  GameScene& g = Launch();
  ASSERT_TRUE(RunUntil([&] { return Showing(PopUpName::PrivacyPolicyPopUp); }, 120));
  PrivacyPolicyPopUp* popUp = Live<PrivacyPolicyPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->transform().parent(), &g.mainMenuPopUps->transform())
      << "opened under the main menu's holder";
  // The start-up holds here: nothing after the check has run.
  Frames(120);
  EXPECT_TRUE(Showing(PopUpName::PrivacyPolicyPopUp));
  EXPECT_FALSE(g.root->RunStartupState().finished);
  EXPECT_FALSE(g.root->AllWasLoaded());
  EXPECT_FALSE(g.GameData().CheckPrivacyPolicy());

  // A Play Market build starts at 12, below the age that shows the links.
  EXPECT_EQ(TextOf(popUp->ageText), "12");
  EXPECT_FALSE(popUp->privacyButton->gameObject().activeSelf());
  Tap(popUp->rightArrow->gameObject());
  Frames(20);  // the slider glides to the next whole age
  EXPECT_EQ(popUp->currentAgeValue(), 13);
  EXPECT_EQ(TextOf(popUp->ageText), "13");
  EXPECT_TRUE(popUp->privacyButton->gameObject().activeSelf());
  EXPECT_TRUE(popUp->termsButton->gameObject().activeSelf());
  // A key the translations do not have yet shows our own wording, and is not an error each time.
  EXPECT_EQ(TextOf(popUp->privacyText), "By tapping OK you agree to our Privacy policy and Terms of use.");
  EXPECT_FALSE(log.Contains("Localize to 'key.privacy_text'"));

  Tap(popUp->acceptButton->gameObject());
  ASSERT_TRUE(RunUntil([&] { return !Showing(PopUpName::PrivacyPolicyPopUp); }, 30));
  {
    // Opens the preference file with a separate reader while the game still runs, so these checks
    // pass only if the accepted age has reached the disk.
    auto stored = StoredOnDisk();
    EXPECT_TRUE(stored->data.CheckPrivacyPolicy());
    EXPECT_TRUE(stored->data.AgeObtained());
    EXPECT_EQ(stored->data.GetUserAge(), 13);
  }
  ASSERT_TRUE(RunUntil([&] { return g.root->RunStartupState().finished; }, 60 * 30));
  EXPECT_EQ(g.root->RunStartupState().error, "");
  EXPECT_TRUE(g.root->AllWasLoaded());
  Frames(2);
  EXPECT_EQ(Live<PrivacyPolicyPopUp>(), nullptr) << "destroyed on close";

  // This launch first destroys the running scene and engine, so g and popUp must not be used from
  // here on. The folders stay, and with them the stored age.
  GameScene& second = Launch();
  bool everShown = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Looked at while the start-up runs, because a pop-up that opened and closed again before
        // the end would be missed by a single check afterwards.
        everShown = everShown || Showing(PopUpName::PrivacyPolicyPopUp);
        return second.root->RunStartupState().finished;
      },
      60 * 30));
  EXPECT_FALSE(everShown);
  EXPECT_EQ(Live<PrivacyPolicyPopUp>(), nullptr);
  EXPECT_TRUE(second.root->AllWasLoaded());
}

TEST_F(PopUpSceneTest, TheAgeSliderIsDraggedToItsEndsWhereTheArrowsStop) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Showing(PopUpName::PrivacyPolicyPopUp); }, 120));
  PrivacyPolicyPopUp* popUp = Live<PrivacyPolicyPopUp>();
  ASSERT_NE(popUp, nullptr);
  engine::Slider& slider = *popUp->ageSlider;
  const engine::Vec2 knob = ScreenCentre(slider.handleRect->gameObject());
  const engine::Vec2 track = ScreenCentre(slider.gameObject());
  // The distance from the track's centre to the left arrow, used on both sides as the drag's
  // reach. With a centre at 270 and the arrow at 90 it would be 180, so the drags would aim at 450
  // and 90.
  const float half = track.x - ScreenCentre(popUp->leftArrow->gameObject()).x;

  Drag(knob, {track.x + half, knob.y});
  Frames(2);
  EXPECT_EQ(popUp->currentAgeValue(), 25);
  // The top age is shown with a plus sign, while the value behind it stays the plain number 25.
  EXPECT_EQ(TextOf(popUp->ageText), "25+");
  EXPECT_FALSE(popUp->rightArrow->Interactable());
  EXPECT_TRUE(popUp->leftArrow->Interactable());

  // The knob moved with the first drag, so its position is measured anew; pressing at the old
  // place would not take hold of it.
  Drag(ScreenCentre(slider.handleRect->gameObject()), {track.x - half, knob.y});
  Frames(2);
  EXPECT_EQ(popUp->currentAgeValue(), 1);
  EXPECT_EQ(TextOf(popUp->ageText), "1");
  EXPECT_FALSE(popUp->leftArrow->Interactable());
  EXPECT_FALSE(popUp->privacyButton->gameObject().activeSelf());
  // A tap on the backdrop beside the panel does not close the question.
  TapAt({5, 5});
  Frames(5);
  EXPECT_TRUE(Showing(PopUpName::PrivacyPolicyPopUp));
}

TEST_F(PopUpSceneTest, TheSettingsSwitchesStoreTheAudioChoicesAndTheDropDownChangesTheLanguage) {
  // With the age already answered the privacy question does not hold the start-up, and the menu
  // with its gear can be reached.
  AnswerPrivacyEarlier(15);
  GameScene& g = Launch();
  ASSERT_TRUE(RunUntil([&] { return g.root->RunStartupState().finished; }, 60 * 30));
  // The menu's gear opens it.
  engine::GameObject* gear = Engine().scene().Find("MainMenu/MainMenuCanvas/DefaultButtons/Top/SettingsButton");
  ASSERT_NE(gear, nullptr);
  Tap(*gear);
  ASSERT_TRUE(RunUntil([&] { return Showing(PopUpName::SettingsPopUp); }, 30));
  auto* settings = Live<SettingsPopUp>();
  ASSERT_NE(settings, nullptr);
  Frames(2);
  ShotIfAsked("settings");
  EXPECT_EQ(TextOf(settings->musicText->Text), "Music on");
  EXPECT_EQ(settings->music->gameObject().GetComponent<engine::Image>()->sprite, settings->musicOn);
  // The version text with the player's remote id under it.
  const std::string version = TextOf(settings->versionLabel);
  // A search from the end limited to position 0 is a test for the beginning of the text. The next
  // check asks for something after the line break, so an empty id fails.
  EXPECT_EQ(version.rfind("v1.0\n", 0), 0u) << version;
  EXPECT_GT(version.size(), std::string("v1.0\n").size());

  Tap(settings->music->gameObject());
  Tap(settings->sounds->gameObject());
  Frames(15);
  EXPECT_FALSE(g.audio->isMusicOn());
  EXPECT_FALSE(g.audio->isSoundsOn());
  EXPECT_EQ(TextOf(settings->musicText->Text), "Music off");
  EXPECT_EQ(TextOf(settings->soundsText->Text), "Sounds off");
  EXPECT_EQ(settings->sounds->gameObject().GetComponent<engine::Image>()->sprite, settings->soundsOff);
  {
    // Read back through a separate reader: the switches must have written both choices, not just
    // changed the running audio.
    auto stored = StoredOnDisk();
    EXPECT_FALSE(stored->data.GetMusicState());
    EXPECT_FALSE(stored->data.GetSoundsState());
  }

  CustomDropDown& dropdown = *settings->dropdownMenu;
  ASSERT_GE(dropdown.options.size(), 2u);
  EXPECT_EQ(dropdown.options[static_cast<size_t>(dropdown.value())].text, "English");
  Tap(dropdown.gameObject());
  Frames(2);
  ASSERT_NE(dropdown.list(), nullptr) << "the list opens on a tap";
  ShotIfAsked("settings-languages");
  engine::GameObject* spanish = nullptr;
  // The rows exist only while the list is open, so the wanted one is looked up by its name after
  // the tap that opened it.
  for (engine::Transform* row : dropdown.list()->transform().children()) {
    if (row->gameObject().name().find("Spanish") != std::string::npos) spanish = &row->gameObject();
  }
  ASSERT_NE(spanish, nullptr);
  Tap(*spanish);
  Frames(15);
  EXPECT_EQ(g.localization->CurrLanguage().name, SystemLanguage::Spanish);
  EXPECT_EQ(dropdown.list(), nullptr);
  EXPECT_EQ(TextOf(settings->musicText->Text), "Música no") << "the labels follow the language";
  ShotIfAsked("settings-spanish");
  // Starts at a value that is no valid index, so the 1 expected below has to come from the stored
  // choice.
  int index = -1;
  EXPECT_TRUE(StoredOnDisk()->data.CheckLanguages(index));
  EXPECT_EQ(index, 1);

  // Taken before the close so that the test can tell a hidden pop-up from a destroyed one without
  // touching a dangling pointer.
  engine::Ref<SettingsPopUp> kept(settings);
  Tap(settings->close->gameObject());
  Frames(15);
  EXPECT_FALSE(Showing(PopUpName::SettingsPopUp));
  ASSERT_TRUE(kept) << "hidden, not destroyed";
  EXPECT_FALSE(kept->gameObject().activeSelf());
}

TEST_F(PopUpSceneTest, TheConnectionNoticeShowsWhileTheConfigHostIsDownAndGoesWhenItAnswers) {
  AnswerPrivacyEarlier(15);
  // The process id keeps test processes that run at the same time out of one another's folder.
  // Whatever an earlier run left under the same name is removed, because the host has to be
  // missing at launch.
  const std::filesystem::path host =
      std::filesystem::temp_directory_path() / ("popupscene-host-" + std::to_string(::getpid()));
  std::filesystem::remove_all(host);
  options.configUrl = "file://" + (host / "main_all.json").string();
  // No wait for the start-up's end here, as the test needs the moment when the config request
  // fails and the notice comes up.
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Showing(PopUpName::FailConnection); }, 60 * 10));
  FailConnectionPopUp* notice = Live<FailConnectionPopUp>();
  ASSERT_NE(notice, nullptr);
  auto* group = notice->gameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  Frames(1);
  ShotIfAsked("fail-connection");
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
  // The retry button only bounces: the notice stays until a request succeeds.
  Tap(notice->actionButton->gameObject());
  Frames(10);
  EXPECT_TRUE(Showing(PopUpName::FailConnection));

  // The file now appears under the address the game was given at launch, so a later request
  // succeeds without a restart or a tap.
  std::filesystem::create_directories(host);
  std::filesystem::copy_file(kSampleContent + "/host/config/main_all.json", host / "main_all.json");
  ASSERT_TRUE(RunUntil([&] { return !Showing(PopUpName::FailConnection); }, 60 * 10));
  Frames(1);
  ShotIfAsked("fail-connection-closed");
  // The notice is read after it closed: it is moved aside and made transparent rather than
  // destroyed, and it must also stop taking taps meant for what lies beneath.
  EXPECT_EQ(notice->transform().localPosition().x, FailConnectionPopUp::kParkedX);
  EXPECT_EQ(group->alpha, 0.0f) << "parked out of sight";
  EXPECT_FALSE(group->blocksRaycasts);
  // With an error code the removal reports a failure instead of throwing, so leftovers in the
  // temporary folder do not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(host, ignored);
}

// Notes the addresses handed to the system's browser.
class RecordingUrlOpener final : public engine::IUrlOpener {
 public:
  // Reports success without opening anything, so the test sees the address just as the game passed
  // it on.
  bool OpenUrl(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(PopUpSceneTest, ThePrivacyLinksOpenTheConfiguredPagesAndNothingButWebAddresses) {
  RecordingUrlOpener browser;
  // The opener and both addresses are set before the launch that builds the scene from these
  // options.
  options.urlOpener = &browser;
  options.privacyPolicyUrl = "https://dollsalon.example/privacy";
  options.termsOfUseUrl = "file:///etc/passwd";  // a damaged setting: never handed to the browser
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Showing(PopUpName::PrivacyPolicyPopUp); }, 120));
  PrivacyPolicyPopUp* popUp = Live<PrivacyPolicyPopUp>();
  ASSERT_NE(popUp, nullptr);
  Frames(60);  // the pop-up's own entrance
  Tap(popUp->rightArrow->gameObject());  // 13: the links show
  Frames(20);
  ASSERT_TRUE(popUp->privacyButton->gameObject().activeInHierarchy());
  engine::ScopedLogCapture log;
  Tap(popUp->privacyButton->gameObject());
  Frames(2);
  Tap(popUp->termsButton->gameObject());
  Frames(2);
  // Compares the whole list after both taps, so an address passed on by the terms button would
  // fail here as a second entry.
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://dollsalon.example/privacy"});
  EXPECT_TRUE(log.Contains("file:///etc/passwd")) << "the refusal is logged";
  EXPECT_TRUE(Showing(PopUpName::PrivacyPolicyPopUp)) << "a link leaves the question open";
}

}  // namespace
}  // namespace game::testing

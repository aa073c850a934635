// The game starting as a player sees it: the headless game on the sample content, against the
// game-server double on loopback, with a fresh device folder per test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/prefs/GameDataManager.h"
#include "content/loaders/DownloadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/FailConnectionPopUp.h"
#include "menu/LoadedDoll.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuController.h"
#include "menu/MainMenuDollName.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "menu/SettingsPopUp.h"
#include "tests/e2e/content/SampleContentHost.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

const char* kRegister = "/get_user.php";

// What a Spanish player reads for a doll; the shipped translations keep the names as they are, so the
// fixture gives Spanish its own form to make a re-texted title visible.
std::string SpanishName(const std::string& english) {
  return "Señorita " + english;
}

class GameStartE2eTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content_ = new ServedContent(fs::temp_directory_path() / ("game-e2e-" + std::to_string(::getpid())));
    const engine::Status started = content_->Start();
    if (!started) {
      // Every test then stops at its first line with the reason above it.
      ADD_FAILURE() << started.Message();
      delete content_;
      content_ = nullptr;
      return;
    }
    GiveSpanishItsOwnDollNames();
  }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
    std::error_code ignored;
    fs::remove_all(fs::temp_directory_path() / ("game-e2e-" + std::to_string(::getpid())), ignored);
  }

  static void GiveSpanishItsOwnDollNames() {
    const std::string file = content_->OutDir() + "/game/translations/Spanish.json";
    auto text = engine::Files::ReadAllText(file);
    ASSERT_TRUE(text) << file;
    auto entries = engine::ParseJson(*text);
    ASSERT_TRUE(entries && entries->is_array()) << file;
    for (auto& entry : *entries) {
      if (entry["key"].get<std::string>().starts_with("key.dollname_")) {
        entry["text"] = SpanishName(entry["text"].get<std::string>());
      }
    }
    ASSERT_TRUE(engine::Files::WriteAllText(file, entries->dump(2)));
  }

  void SetUp() override {
    ASSERT_NE(content_, nullptr) << "the served content did not start";
    device_ = (fs::temp_directory_path() / ("game-e2e-" + std::to_string(::getpid())) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name())
                  .string();
    fs::remove_all(device_);
    options_ = content_->OptionsFor(device_);
    Server().Recorder().Clear();
    Server().Failures().Clear();
  }
  void TearDown() override {
    if (content_ != nullptr) Server().Failures().Clear();
    std::error_code ignored;
    fs::remove_all(device_, ignored);
  }

  static gameserver::GameServerDouble& Server() { return content_->Server(); }

  static std::vector<gameserver::RecordedRequest> Registrations() {
    std::vector<gameserver::RecordedRequest> found;
    for (auto& request : Server().Recorder().Requests()) {
      if (request.method == "POST" && request.path == kRegister) found.push_back(std::move(request));
    }
    return found;
  }

  static PrivacyPolicyPopUp* ShownPrivacyPopUp(GameLaunch& game) {
    return game.Engine().scene().FindFirstObjectOfType<PrivacyPolicyPopUp>();
  }

  /// Runs a first launch up to its privacy pop-up (none when the start-up ended without one).
  static PrivacyPolicyPopUp* UpToThePrivacyPopUp(GameLaunch& game) {
    EXPECT_TRUE(game.RunUntil([&] { return ShownPrivacyPopUp(game) != nullptr || game.StartupFinished(); }));
    return ShownPrivacyPopUp(game);
  }

  /// Taps the right arrow `steps` times, letting each slider tween end, then taps accept.
  static void AnswerThePrivacyPopUp(GameLaunch& game, PrivacyPolicyPopUp& popUp, int steps) {
    std::string error;
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(popUp.rightArrow);
      ASSERT_TRUE(game.Tap(popUp.rightArrow->gameObject(), error)) << error;
      game.RunFrames(20);
    }
    ASSERT_TRUE(popUp.acceptButton);
    ASSERT_TRUE(game.Tap(popUp.acceptButton->gameObject(), error)) << error;
  }

  static DollsStateController* Dolls(GameLaunch& game) {
    return game.Scene().mainMenu->dollsStateController();
  }
  static std::vector<IDollInMainMenu*> Carousel(GameLaunch& game) {
    DollsStateController* dolls = Dolls(game);
    if (dolls == nullptr) return {};
    return {dolls->dollsList().DollsLinkedList().begin(), dolls->dollsList().DollsLinkedList().end()};
  }
  static IDollInMainMenu* FrontDoll(GameLaunch& game) {
    DollsStateController* dolls = Dolls(game);
    return dolls != nullptr ? dolls->createdDollsController().MainDoll() : nullptr;
  }
  static bool Gliding(GameLaunch& game) {
    return game.Scene().mainMenu->moveMoveCoroutineController->isStartNow();
  }
  static std::string Title(GameLaunch& game) {
    // What the screen shows: the label's text, which stays empty while the label waits for its font.
    TMPProWithFont* title = game.Scene().dollNameTitle->nameText.Get();
    engine::Text* label = title != nullptr ? title->Text.Get() : nullptr;
    return label != nullptr ? label->text : std::string("<no title label>");
  }
  static bool DownloadsDone(GameLaunch& game) { return game.DownloadsDone(); }
  /// The start-up and the downloads behind it have ended and the carousel has come to rest.
  static bool Settled(GameLaunch& game) {
    return game.AllWasLoaded() && DownloadsDone(game) && FrontDoll(game) != nullptr && !Gliding(game);
  }

  /// The host paths the game's start-up asks for, in order: the main config, then the named configs
  /// side by side (a set), then the rest one by one. The dating challenge runs, so the dates are asked
  /// for; the weekly contest runs, so its config and the pets are.
  struct GameRequests {
    std::string mainConfig;
    std::multiset<std::string> parallelConfigs;
    std::vector<std::string> afterConfigs;
    size_t Count() const { return 1 + parallelConfigs.size() + afterConfigs.size(); }
  };
  static GameRequests ExpectedRequests() {
    const SampleContentHost::ExpectedRequests chain = SampleContentHost::Expected(content_->HostDir());
    return {chain.mainConfig, {chain.parallelConfigs.begin(), chain.parallelConfigs.end()}, chain.afterConfigs};
  }
  static void ExpectOrder(const std::vector<std::string>& paths, const GameRequests& expected) {
    ASSERT_EQ(paths.size(), expected.Count());
    EXPECT_EQ(paths.front(), expected.mainConfig);
    const auto parallelEnd = paths.begin() + 1 + static_cast<long>(expected.parallelConfigs.size());
    EXPECT_EQ(std::multiset<std::string>(paths.begin() + 1, parallelEnd), expected.parallelConfigs);
    EXPECT_EQ(std::vector<std::string>(parallelEnd, paths.end()), expected.afterConfigs);
  }

  static ServedContent* content_;
  std::string device_;
  GameSceneOptions options_;
};

ServedContent* GameStartE2eTest::content_ = nullptr;

TEST_F(GameStartE2eTest, AFirstLaunchHoldsAtThePrivacyPopUpUntilAcceptedAndStoresTheChosenAge) {
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  PrivacyPolicyPopUp* popUp = UpToThePrivacyPopUp(game);
  ASSERT_NE(popUp, nullptr) << game.StartupError();

  // The configs come in behind the pop-up, but nothing past the privacy check runs while it shows.
  ASSERT_TRUE(game.RunUntil([] { return DownloadManager::IsInitialDownload(); }));
  game.RunFrames(120);
  EXPECT_EQ(ShownPrivacyPopUp(game), popUp);
  EXPECT_FALSE(game.StartupFinished());
  EXPECT_TRUE(Registrations().empty());
  EXPECT_FALSE(ReadPreferences(options_).contains("USER_AGE"));

  // The store's start age is 12; three steps right give 15.
  EXPECT_EQ(popUp->currentAgeValue(), 12);
  AnswerThePrivacyPopUp(game, *popUp, 3);
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); })) << game.StartupError();
  EXPECT_EQ(game.StartupError(), "");
  EXPECT_EQ(ShownPrivacyPopUp(game), nullptr);
  EXPECT_EQ(game.Scene().screens->CurrentScreen(), game.Scene().mainMenuScreen);

  const engine::Json prefs = ReadPreferences(options_);
  EXPECT_EQ(prefs.value("USER_AGE", -1), 15) << prefs.dump();
  EXPECT_EQ(prefs.value("privacy_policy_accept", -1), 1) << prefs.dump();
  EXPECT_EQ(Registrations().size(), 1u) << "the start-up went on to the registration once accepted";
  for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(GameStartE2eTest, ALaunchOnAFreshDeviceRegistersAfterTheConfigsAndAsksForTheContentInOrder) {
  StoreEarlierPrivacyAnswers(options_, 15);
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); })) << game.StartupError();
  EXPECT_EQ(game.StartupError(), "");
  EXPECT_EQ(game.Scene().screens->CurrentScreen(), game.Scene().mainMenuScreen);

  EXPECT_TRUE(fs::is_directory(options_.paths.persistentData + "/saves"));
  EXPECT_TRUE(fs::is_regular_file(options_.paths.persistentData + "/saves/dollsSave.json"));
  const std::string remoteId = ReadPreferences(options_).value("remoteuserid", std::string());
  EXPECT_FALSE(remoteId.empty()) << ReadPreferences(options_).dump();

  // One registration, after every config, with the four fields and the ids of the two analytics senders.
  const std::vector<gameserver::RecordedRequest> registrations = Registrations();
  ASSERT_EQ(registrations.size(), 1u);
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& part : registrations[0].parts) fields.emplace_back(part.name, part.value);
  ASSERT_EQ(fields.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> expectedFields = {{"package_id", options_.packageId},
                                                                           {"hw_id", remoteId},
                                                                           {"version", options_.version},
                                                                           {"store", "PlayMarket"}};
  EXPECT_EQ(std::vector(fields.begin(), fields.begin() + 4), expectedFields);
  EXPECT_EQ(fields[4].first, "apflyer_user_id");
  EXPECT_EQ(fields[5].first, "fire_user_id");
  EXPECT_EQ(fields[4].second.size(), 32u);
  EXPECT_EQ(fields[5].second.size(), 32u);
  const auto requests = Server().Recorder().Requests();
  const auto registration =
      std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == kRegister; });
  for (auto it = registration; it != requests.end(); ++it) {
    EXPECT_FALSE(it->path.starts_with("/config/")) << it->path << " was asked for after the registration";
  }

  // The cross-promotion's own downloads run beside the chain, unawaited (the services' tests check them).
  std::vector<std::string> chain = content_->ServedGets();
  std::erase_if(chain, [](const std::string& path) {
    return path.starts_with("/crosspromo/") || path == "/config/crossPromo.json";
  });
  ExpectOrder(chain, ExpectedRequests());
  for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(GameStartE2eTest, ASecondLaunchOnTheSameDeviceShowsNoPopUpAndReachesTheMainMenu) {
  std::string firstRemoteId;
  {
    GameLaunch first(options_);
    PrivacyPolicyPopUp* popUp = UpToThePrivacyPopUp(first);
    ASSERT_NE(popUp, nullptr) << first.StartupError();
    AnswerThePrivacyPopUp(first, *popUp, 0);
    ASSERT_TRUE(first.RunUntilSteady([&] { return Settled(first); }));
    firstRemoteId = ReadPreferences(options_).value("remoteuserid", std::string());
  }
  Server().Recorder().Clear();

  GameLaunch second(options_);
  bool popUpSeen = false;
  ASSERT_TRUE(second.RunUntil([&] {
    popUpSeen = popUpSeen || ShownPrivacyPopUp(second) != nullptr;
    return Settled(second);
  })) << second.StartupError();
  EXPECT_FALSE(popUpSeen);
  EXPECT_EQ(second.StartupError(), "");
  EXPECT_EQ(second.Scene().screens->CurrentScreen(), second.Scene().mainMenuScreen);
  // The same device keeps its identity on the server.
  const auto registrations = Registrations();
  ASSERT_EQ(registrations.size(), 1u);
  ASSERT_GE(registrations[0].parts.size(), 2u);
  EXPECT_EQ(registrations[0].parts[1].value, firstRemoteId);
  EXPECT_EQ(ReadPreferences(options_).value("USER_AGE", -1), 12);
}

TEST_F(GameStartE2eTest, TheCarouselHoldsEverySampleDollInTheListsOrderOnceTheDownloadsAreIn) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); })) << game.StartupError();
  const std::vector<std::string> dolls = content_->Dolls();
  ASSERT_GE(dolls.size(), 4u);
  EXPECT_EQ(DownloadManager::ReadyDollsNames(), dolls);
  std::vector<std::string> names;
  std::vector<std::string> placeholders;
  for (IDollInMainMenu* doll : Carousel(game)) {
    names.push_back(doll->uniqueName());
    if (IsLoadingPlaceholder(doll)) placeholders.push_back(doll->uniqueName());
  }
  EXPECT_EQ(names, dolls);
  EXPECT_EQ(placeholders, std::vector<std::string>()) << "every loading placeholder gives way to its doll";
}

TEST_F(GameStartE2eTest, ASwipeGlidesTheNextDollToTheFrontAndTheTitleNamesHer) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); }));
  IDollInMainMenu* before = FrontDoll(game);
  ASSERT_NE(before, nullptr);
  const std::string titleBefore = Title(game);
  EXPECT_EQ(titleBefore, before->GetLocalizationName());

  // A quick swipe to the left across the middle of the carousel.
  std::string error;
  ASSERT_TRUE(game.Play("drag 800 1152 320 1152 5\n", error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return !Gliding(game); }));
  IDollInMainMenu* after = FrontDoll(game);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, Dolls(game)->createdDollsController().FindNewMainDoll(0));
  EXPECT_NE(Title(game), titleBefore);
  EXPECT_EQ(Title(game), after->GetLocalizationName());
}

TEST_F(GameStartE2eTest, ALanguagePickedInTheSettingsReTextsTheTitleAndTheStoredChoicesStartTheNextLaunch) {
  StoreEarlierPrivacyAnswers(options_, 15);
  std::string english;
  {
    GameLaunch game(options_);
    auto* button = game.Engine().scene().FindFirstObjectOfType<SettingsButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); }));
    english = Title(game);
    ASSERT_FALSE(english.empty());

    // The player opens the settings from the menu, opens the language list and picks Spanish.
    std::string error;
    ASSERT_TRUE(game.Tap(button->gameObject(), error)) << error;
    game.RunFrames(15);
    ASSERT_TRUE(game.Scene().popUps->IsShowingPopUp(PopUpName::SettingsPopUp));
    auto* settings = game.Engine().scene().FindFirstObjectOfType<SettingsPopUp>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->dropdownMenu);
    ASSERT_TRUE(game.Tap(settings->dropdownMenu->gameObject(), error)) << error;
    game.RunFrames(2);
    engine::GameObject* list = settings->dropdownMenu->list();
    ASSERT_NE(list, nullptr) << "the language list opens on a tap";
    engine::GameObject* spanish = nullptr;
    for (engine::Transform* row : list->transform().children()) {
      if (row->gameObject().name().find("Spanish") != std::string::npos) spanish = &row->gameObject();
    }
    ASSERT_NE(spanish, nullptr);
    ASSERT_TRUE(game.Tap(*spanish, error)) << error;
    game.RunFrames(15);

    EXPECT_EQ(game.Scene().localization->CurrLanguage().name, SystemLanguage::Spanish);
    EXPECT_EQ(Title(game), SpanishName(english));
    const auto& languages = game.Scene().localization->GetAllLanguages().languages;
    const auto at = std::find_if(languages.begin(), languages.end(),
                                 [](const Language& l) { return l.name == SystemLanguage::Spanish; });
    EXPECT_EQ(ReadPreferences(options_).value("language", -1), static_cast<int>(at - languages.begin()));

    // And switches the music off.
    ASSERT_TRUE(settings->music);
    ASSERT_TRUE(game.Tap(settings->music->gameObject(), error)) << error;
    game.RunFrames(15);
    EXPECT_FALSE(game.Scene().audio->isMusicOn());
    EXPECT_EQ(ReadPreferences(options_).value("music", -1), 0);
  }

  // The next launch starts in the stored language.
  GameLaunch next(options_);
  ASSERT_TRUE(next.RunUntilSteady([&] { return Settled(next); }));
  EXPECT_EQ(next.Scene().localization->CurrLanguage().name, SystemLanguage::Spanish);
  ASSERT_NE(FrontDoll(next), nullptr);
  EXPECT_EQ(Title(next), FrontDoll(next)->GetLocalizationName());
  EXPECT_TRUE(Title(next).starts_with(SpanishName(""))) << Title(next);
  EXPECT_FALSE(next.Scene().audio->isMusicOn());
}

TEST_F(GameStartE2eTest, ALanguageSwapReTextsTheTitle) {
  StoreEarlierPrivacyAnswers(options_, 15);
  GameLaunch game(options_);
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); }));
  const std::string english = Title(game);
  ASSERT_FALSE(english.empty());
  const auto& languages = game.Scene().localization->GetAllLanguages().languages;
  const auto spanish = std::find_if(languages.begin(), languages.end(),
                                    [](const Language& l) { return l.name == SystemLanguage::Spanish; });
  ASSERT_NE(spanish, languages.end());
  game.Scene().localization->OnSwapLanguage(static_cast<int>(spanish - languages.begin()));
  game.RunFrames(2);
  EXPECT_EQ(Title(game), SpanishName(english));
  game.Scene().localization->OnSwapLanguage(0);
  game.RunFrames(2);
  EXPECT_EQ(Title(game), english);
}

TEST_F(GameStartE2eTest, TheConnectionFailurePopUpShowsWhileTheConfigHostIsDownAndClosesWhenItReturns) {
  StoreEarlierPrivacyAnswers(options_, 15);
  engine::ScopedLogCapture log;
  GameLaunch game(options_);
  PopUpManager& popUps = *game.Scene().popUps;
  // The host goes down before the first frame asks for anything.
  Server().Failures().Add({.path = "/config/main.json", .status = 503});
  ASSERT_TRUE(game.RunUntil([&] { return popUps.IsShowingPopUp(PopUpName::FailConnection); }));
  // The main config is asked for again every 2 s; the pop-up stays and the start-up waits.
  const auto attempts = [] {
    const auto gets = content_->ServedGets();
    return std::count(gets.begin(), gets.end(), "/config/main.json");
  };
  ASSERT_TRUE(game.RunUntil([&] { return attempts() >= 3; }));
  EXPECT_TRUE(popUps.IsShowingPopUp(PopUpName::FailConnection));
  EXPECT_TRUE(log.Contains("fail con"));
  EXPECT_FALSE(DownloadManager::IsInitialDownload());
  EXPECT_TRUE(Registrations().empty());

  Server().Failures().Clear();
  ASSERT_TRUE(game.RunUntil([&] { return !popUps.IsShowingPopUp(PopUpName::FailConnection); }));
  ASSERT_TRUE(game.RunUntilSteady([&] { return Settled(game); })) << game.StartupError();
  EXPECT_FALSE(popUps.IsShowingPopUp(PopUpName::FailConnection));
  EXPECT_EQ(Registrations().size(), 1u);
}

// The configs arrive but the bundle host does not answer: the dolls that cannot be downloaded stay
// placeholders, and the player sees that plainly when one comes to the front: its spinner turns and
// the title says what is going on instead of a bare "-".
TEST_F(GameStartE2eTest, WhileDollsCannotBeDownloadedThePlaceholderSpinsAndTheTitleSaysSo) {
  StoreEarlierPrivacyAnswers(options_, 15);
  options_.contentUrl = "http://127.0.0.1:9/bundles";  // nothing listens there
  GameLaunch game(options_);
  auto placeholders = [&game] {
    size_t n = 0;
    for (IDollInMainMenu* doll : Carousel(game)) n += IsLoadingPlaceholder(doll) ? 1 : 0;
    return n;
  };
  // The downloads behind the start-up do not end here (the bundles never come), so the menu is waited
  // for on its own.
  ASSERT_TRUE(game.RunUntilSteady([&] {
    return game.AllWasLoaded() && FrontDoll(game) != nullptr && !Gliding(game) && placeholders() > 0;
  })) << game.StartupError();

  // Swipe along until a placeholder is in front.
  std::string error;
  for (int swipes = 0; swipes < 12 && !IsLoadingPlaceholder(FrontDoll(game)); ++swipes) {
    ASSERT_TRUE(game.Play("drag 800 1152 320 1152 5\n", error)) << error;
    ASSERT_TRUE(game.RunUntil([&] { return !Gliding(game); }));
  }
  ASSERT_TRUE(IsLoadingPlaceholder(FrontDoll(game)));
  game.RunFrames(30);
  auto* front = dynamic_cast<LoadedDoll*>(FrontDoll(game));
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->activeNow()) << "the front placeholder shows its spinner";
  engine::SpriteRenderer* spinner = front->spriteRenderer.Get();
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->enabled() && spinner->gameObject().activeInHierarchy());
  EXPECT_NE(spinner->sprite, nullptr);
  const float turned = spinner->transform().localEulerAngles().z;
  game.RunFrames(10);
  EXPECT_NE(spinner->transform().localEulerAngles().z, turned) << "and it turns";
  EXPECT_NE(Title(game), "-");
  EXPECT_EQ(Title(game), game.Scene().localization->GetText("key.loading"));
}

}  // namespace
}  // namespace game::e2e

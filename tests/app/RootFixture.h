/*
 * Sets up an engine scene, without rendering and with silent audio, in which a GManager can run
 * its start-up while a test watches and steers it. RootScene owns the engine, clock, preferences
 * and doubles. Its constructor clears static state, wires the fake transport and subscribes the
 * doubles to the EventBus; Build then creates the scene objects and activates the root last. The
 * recording doubles write to one shared journal, so the order of calls across services can be
 * compared by index. Tasks they hand out stay open until the test completes the matching
 * CompletionSource, which holds the start-up at a chosen step.
 */
#pragma once

#include "app/saves/ISavesFileIo.h"
// A headless scene with the application root and what it stands on (pop-ups, screens, audio, the
// preference store, the saves, the server client on a scripted transport), and one recording double
// that answers every service the root asks of the rest of the game.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/prefs/GameDataManager.h"
#include "app/root/CompanyLogo.h"
#include "app/root/GManager.h"
#include "app/root/GameController.h"
#include "app/root/StartupServices.h"
#include "app/saves/SaveManager.h"
#include "engine/async/CompletionSource.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"
#include "tests/support/TempFolder.h"
#include "tests/support/NoBackup.h"

namespace game::testing {

using Journal = std::vector<std::string>;

/// Writes each call of a double into the shared journal.
struct Recorder {
  // Only the address is kept, so the journal must outlive the double. RootScene declares the
  // journal ahead of the doubles, which means it is built first and destroyed last.
  explicit Recorder(Journal& journal) : journal_(&journal) {}
  void Note(std::string line) const { journal_->push_back(std::move(line)); }
  Journal* journal_;
};

struct MainMenuDouble final : IMainMenuStartup, Recorder {
  using Recorder::Recorder;
  void ApplyStartLayout() override { Note("menu.ApplyStartLayout"); }
  void InitializeComponents() override { Note("menu.InitializeComponents"); }
  void Init() override { Note("menu.Init"); }
  void ShowLoading() override {
    Note("menu.ShowLoading");
    ++loadingShown;
  }
  void HideLoading() override {
    Note("menu.HideLoading");
    ++loadingHidden;
  }
  // Counts beside the journal let a test check that showing and hiding balance without scanning
  // lines.
  int loadingShown = 0;
  int loadingHidden = 0;
};

// Has no Recorder base, so asking it leaves no line and cannot shift the indexes other checks rely
// on.
struct DownloadsDouble final : IStartupDownloads {
  bool IsInitialDownload() const override { return configsIn; }
  // Read on each call, so a test may flip it between frames to change the answer.
  bool configsIn = true;
};

struct ContestDouble final : IContestManagerStartup, Recorder {
  using Recorder::Recorder;
  void Init() override { Note("contest.Init"); }
};

struct ProgressDouble final : IProgressControllerStartup, Recorder {
  using Recorder::Recorder;
  void Init() override { Note("progress.Init"); }
  int CurrentProgress() const override { return stars; }
  engine::Task<void> TryAwardEnterGame() override {
    Note("progress.TryAwardEnterGame");
    return award.Task();
  }
  // If the root passes this on to the rewards controller, the journal line reads "rewards.Init 7".
  int stars = 7;
  // The task from TryAwardEnterGame stays pending until the test sets a result here.
  engine::CompletionSource<void> award;
};

struct RewardsDouble final : IRewardsControllerStartup, Recorder {
  using Recorder::Recorder;
  // The argument becomes part of the line, so matching the line checks the value as well as the
  // call.
  void Init(int currentProgress) override { Note("rewards.Init " + std::to_string(currentProgress)); }
  void TryGivePendingRewards() override { Note("rewards.TryGivePendingRewards"); }
};

struct StickersDouble final : IStickersDollSetsManagerStartup, Recorder {
  using Recorder::Recorder;
  void Init() override { Note("stickers.Init"); }
};

struct TrackingDouble final : IATTManager, Recorder {
  using Recorder::Recorder;
  engine::Task<void> CheckTrackingStatus() override {
    Note("att.CheckTrackingStatus");
    return status.Task();
  }
  // Completing this lets whoever awaits the tracking check go on.
  engine::CompletionSource<void> status;
};

struct AttributionDouble final : IAppsFlyerController, Recorder {
  using Recorder::Recorder;
  // The enum is written as its number, so the expected text follows the numeric values of
  // ApplicationName.
  void Init(ApplicationName app) override { Note("appsflyer.Init " + std::to_string(static_cast<int>(app))); }
};

struct AnalyticsDouble final : IFirebaseController, Recorder {
  using Recorder::Recorder;
  engine::Task<void> Init() override {
    Note("firebase.Init");
    return started.Task();  // never completes in these tests: the root must not wait for it
  }
  engine::CompletionSource<void> started;
};

struct ReferrerDouble final : IStoreInstallReferrer, Recorder {
  using Recorder::Recorder;
  void CollectDataGp() override { Note("referrer.CollectDataGp"); }
  bool HasCollectedDataAny() const override { return collected; }
  void SendReferrer() override { Note("referrer.SendReferrer"); }
  // CollectDataGp does not set this; the test has to, when it wants the data to count as
  // collected.
  bool collected = false;
};

struct ConsentDouble final : IConsentRequester, Recorder {
  using Recorder::Recorder;
  engine::Task<void> RequestConsent(int userAge) override {
    Note("consent.RequestConsent " + std::to_string(userAge));
    return dismissed.Task();
  }
  // Stands for the user closing the consent form: the request stays open until the test completes
  // it.
  engine::CompletionSource<void> dismissed;
};

struct AdsDouble final : IAdsController, Recorder {
  using Recorder::Recorder;
  engine::Task<void> Init() override {
    Note("ads.Init");
    return started.Task();  // never completes: launched, not awaited
  }
  engine::CompletionSource<void> started;
};

struct FactoryDouble final : IRootServicesFactory, Recorder {
  using Recorder::Recorder;
  // Both factory methods note the call and hand back null, so the root has to run without either
  // service.
  std::shared_ptr<ZTracker> CreateTracker() override {
    Note("factory.CreateTracker");
    return nullptr;
  }
  std::shared_ptr<RateUsManager> CreateRateUsManager(PopUpManager* popUps) override {
    // The line tells only whether a manager was passed, since an address would differ between
    // runs.
    Note(std::string("factory.CreateRateUsManager") + (popUps ? " with pop-ups" : " without pop-ups"));
    return nullptr;
  }
};

/// The privacy pop-up with the age question: its accept stores the age and the acceptance, then closes.
class AgePrivacyPopUp final : public engine::ComponentT<AgePrivacyPopUp, PopUp> {
 public:
  // The object is meant to stay after closing: RootScene keeps a plain pointer to it, and tests
  // read `shows` afterwards.
  bool IsDestroyOnClose() const override { return false; }
  void Show() override {
    PopUp::Show();
    ++shows;
  }
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
  }
  // Age and acceptance are stored before Close, so code that reacts to the closing finds both in
  // place.
  void Accept(int age) {
    gameData->SaveUserAge(age);
    gameData->OnAcceptPrivacyPolicyClick();
    Close();
  }
  // Must be set before Accept, which dereferences it unchecked; Build does so.
  GameDataManager* gameData = nullptr;
  int shows = 0;
};

/// The scene the root runs in. `withNeighbours` subscribes every double; without it nothing answers.
class RootScene {
 public:
  explicit RootScene(const std::string& dataFolder, bool withNeighbours = true)
      : prefs(dataFolder + "/prefs.json", clock), gameData(prefs, dataFolder, backup, clock) {
    // Static state outlives a test, so it is cleared first. The bus reset has to precede the
    // Subscribe loop below, or it would act on the new subscriptions too.
    EventBus::ResetForTests();
    GManager::ResetForTests();
    Saves::SaveManager::ResetForTests();
    MarketSettings::ResetForTests();
    auto transport = std::make_unique<engine::FakeHttpTransport>();
    // The plain pointer is taken before the move, because `transport` is null afterwards. The
    // engine owns the object; `http` is only the test's handle for scripting it.
    http = transport.get();
    engine.SetTransport(std::move(transport));
    APIWrapper::Configure({.transport = http, .apiUrl = "http://127.0.0.1:9", .packageId = "test.salon", .version = "1"});
    GameDataManagerRemote::ResetRunState();
    GameDataManagerRemote::Configure({.preferences = &prefs, .deviceUniqueId = "device-1", .editionName = "Pomeli",
                                      .storeName = "PlayMarket", .analyticsIds = {}});
    if (withNeighbours) {
      // The doubles have unrelated types, so the list names the common base explicitly; without it
      // no element type could be deduced.
      for (IGlobalSubscriber* s : std::initializer_list<IGlobalSubscriber*>{
               &menu, &downloads, &contest, &progress, &rewards, &stickers, &tracking, &attribution, &analytics,
               &referrer, &consent, &ads, &factory}) {
        EventBus::Subscribe(s);
      }
    }
  }
  // Runs before the members are destroyed, so the bus is cleared while the doubles it points to
  // still exist.
  ~RootScene() { EventBus::ResetForTests(); }

  /// Places the managers the root holds, and the root last (as the scene lists it).
  void Build(bool screensActive = true) {
    engine::Scene& scene = engine.scene();
    engine::GameObject& menuScreenObject = scene.CreateGameObject("main menu screen");
    menuScreen = &menuScreenObject.AddComponent<GameScreen>();
    engine::GameObject& screensObject = scene.CreateGameObject("screens");
    // Set before the controller is added, so the controller joins an object that already has the
    // requested state.
    screensObject.SetActive(screensActive);
    screens = &screensObject.AddComponent<ScreenController>();
    screens->screens.push_back(menuScreen);

    popUps = &scene.CreateGameObject("pop-ups").AddComponent<PopUpManager>();
    holder = &scene.CreateGameObject("main menu pop-ups").AddComponent<PopUpHolder>();
    popUps->AddHolder(*holder);
    privacy = &scene.CreateGameObject("privacy", &holder->transform()).AddComponent<AgePrivacyPopUp>();
    privacy->popUpName = PopUpName::PrivacyPolicyPopUp;
    privacy->gameData = &gameData;
    privacy->gameObject().SetActive(false);
    popUps->AddPopUp(*privacy);

    audio = &scene.CreateGameObject("audio").AddComponent<AudioManager>(engine.audio());
    game = &scene.CreateGameObject("game").AddComponent<GameController>();
    logo = &scene.CreateGameObject("logo").AddComponent<CompanyLogo>();
    // The logo can leave the scene during start-up, after which the plain pointer would dangle;
    // LogoPlayed therefore asks this reference.
    logoRef = logo;

    saves = &scene.CreateGameObject("saves").AddComponent<Saves::SaveManager>();
    Saves::SaveManagerSetup setup;
    setup.persistentDataPath = dataFolderOf();
    // A separate clock copied at this moment: moving `clock` later does not move the time the
    // saves see.
    setup.clock = std::make_shared<engine::ManualClock>(clock.UtcNow());
    // The root's tests follow the start-up step by step: the saves file is read and written in the call
    // (the background file work has tests of its own).
    setup.io = std::make_shared<Saves::DirectSavesFileIo>();
    saves->Initialize(std::move(setup));

    engine::GameObject& rootObject = scene.CreateGameObject("root");
    // The root stays inactive while its fields are filled and is activated as the last step.
    // Activating it sooner would let it start with null managers.
    rootObject.SetActive(false);
    root = &rootObject.AddComponent<GManager>();
    root->fields.appName = ApplicationName::Glimmer;
    root->fields.screenController = screens;
    root->fields.popUpManager = popUps;
    root->fields.audioManager = audio;
    root->fields.gameController = game;
    root->fields.companyLogo = logo;
    root->gameDataManager = &gameData;
    rootObject.SetActive(true);
  }

  /// Stores an earlier acceptance and age (a second launch).
  void AcceptedBefore(int age) {
    // Uses the same two calls as AgePrivacyPopUp::Accept. Call it before Build, so the root finds
    // the values when it starts.
    gameData.SaveUserAge(age);
    gameData.OnAcceptPrivacyPolicyClick();
  }

  // The frame cap keeps a condition that never comes true from hanging the test, so check the
  // answer.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) { return engine.RunUntil(done, maxFrames); }
  void Frames(int n) {
    // Each tick is a sixtieth of a second: Frames(60) advances the engine by one second.
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
  }
  // Compares whole lines: "rewards.Init" does not match the entry "rewards.Init 7".
  bool Logged(const std::string& text) const { return journalHas(text); }
  /// The logo's chosen animation; "<removed>" once the logo has left the scene.
  std::string LogoPlayed() const {
    CompanyLogo* alive = logoRef.Get();
    return alive != nullptr ? alive->PlayedVersion() : "<removed>";
  }
  // Gives the first occurrence. A miss marks the test as failed but does not stop it, and returns
  // the journal's size: with 5 lines the answer is 5, past the last valid index 4.
  size_t IndexOf(const std::string& line) const {
    for (size_t i = 0; i < journal.size(); ++i) {
      if (journal[i] == line) return i;
    }
    ADD_FAILURE() << "not in the journal: " << line;
    return journal.size();
  }

  engine::Engine engine{engine::EngineOptions{.width = 1080, .height = 1920, .render = false, .silentAudio = true}};
  // Declaration order matters here: `prefs` is built from `clock`, and `gameData` from `prefs`,
  // `backup` and `clock`. Moving one below its user would hand over an object not yet built.
  engine::ManualClock clock{engine::DateTime(2026, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Utc)};
  engine::FakeHttpTransport* http = nullptr;
  engine::Preferences prefs;
  NoBackup backup;
  GameDataManager gameData;
  Journal journal;

  MainMenuDouble menu{journal};
  DownloadsDouble downloads;
  ContestDouble contest{journal};
  ProgressDouble progress{journal};
  RewardsDouble rewards{journal};
  StickersDouble stickers{journal};
  TrackingDouble tracking{journal};
  AttributionDouble attribution{journal};
  AnalyticsDouble analytics{journal};
  ReferrerDouble referrer{journal};
  ConsentDouble consent{journal};
  AdsDouble ads{journal};
  FactoryDouble factory{journal};

  // The pointers from here to `root` are null until Build, and the scene owns what they point to.
  GameScreen* menuScreen = nullptr;
  ScreenController* screens = nullptr;
  PopUpManager* popUps = nullptr;
  PopUpHolder* holder = nullptr;
  AgePrivacyPopUp* privacy = nullptr;
  AudioManager* audio = nullptr;
  GameController* game = nullptr;
  CompanyLogo* logo = nullptr;
  engine::Ref<CompanyLogo> logoRef;
  Saves::SaveManager* saves = nullptr;
  GManager* root = nullptr;

 private:
  bool journalHas(const std::string& text) const {
    for (const auto& line : journal) {
      if (line == text) return true;
    }
    return false;
  }
  // Cuts the file name off the preferences path: "/tmp/a/prefs.json" gives "/tmp/a". The
  // constructor always puts a slash before the name, so the search finds one.
  std::string dataFolderOf() const { return prefs.FilePath().substr(0, prefs.FilePath().rfind('/')); }
};

}  // namespace game::testing

#pragma once
// A logic-only engine with a scripted instant-contest server ("/dress_impress.php" by its action and
// "/get_dolls.php"), a manual UTC clock that moves with the frames, and stand-ins on the bus for the
// application root, the main menu, the pop-ups and the star points, each recording what it was asked.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/IGManager.h"
#include "app/root/IInstaContestInfoUpdateListener.h"
#include "app/root/StartupServices.h"
#include "contests/instant/IInstaContestManager.h"
#include "contests/instant/InstaContestOfflineManager.h"
#include "contests/instant/InstaContestOnlineManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUp.h"
#include "menu/IMainMenuController.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScriptedGameServer.h"

namespace game::testing {

inline constexpr const char* kInstantApi = kTestApi;
inline const std::string kDressImpressUrl = std::string(kInstantApi) + "/dress_impress.php";
inline const std::string kGetDollsUrl = std::string(kInstantApi) + "/get_dolls.php";

/// Routes the instant contest's calls by action ("get_dolls" for "/get_dolls.php") onto the fake.
class InstantTransport final : public FormRouter<std::string> {
 public:
  // The dolls call is known by its URL alone, while the other URL serves several calls and needs
  // its action field to pick the reply. A different URL yields nullopt, so it gets no action name.
  InstantTransport()
      : FormRouter([](const engine::HttpRequest& request, const Form& parts) -> std::optional<std::string> {
          if (request.url == kGetDollsUrl) return "get_dolls";
          if (request.url == kDressImpressUrl) return FieldOf(parts, "action");
          return std::nullopt;
        }) {}
};

inline engine::FakeHttpTransport::Reply OkJson(const std::string& body) {
  return engine::FakeHttpTransport::Reply::Ok(body);
}
// A timeout is a failure of the transport and carries no HTTP status. Tests need it apart from
// Status(500), because a vote is retried after the one and not after the other.
inline engine::FakeHttpTransport::Reply TimedOut() {
  return engine::FakeHttpTransport::Reply::Failure(engine::HttpOutcome::TimedOut, "timed out");
}

/// A contest-info reply; times are Unix seconds.
inline std::string InfoReply(int64_t server, int64_t dressStart, int64_t dressEnd, int64_t voteStart,
                             int64_t voteEnd, int64_t end, int theme = 7) {
  // The server time is separate from the phase times, so a test can place the server's clock ahead
  // of or behind the device's.
  engine::Json data = {{"server_time_gmt", server},     {"dressing_start_time", dressStart},
                       {"dressing_end_time", dressEnd}, {"voting_start_time", voteStart},
                       {"voting_end_time", voteEnd},    {"contest_end_time", end},
                       {"theme_number", theme}};
  // returnCode 0 marks success; tests write a refusal by hand with a negative code.
  return engine::DumpJson(engine::Json{{"returnCode", 0}, {"message", ""}, {"data", data}}, false);
}

/// A doll record as the server stores it.
inline std::string DollText(const std::string& name, const std::vector<Category>& worn = {}) {
  DollData doll(name);
  for (Category c : worn) doll.DollState().DollItems().insert_or_assign(c, SkeletonSlotState());
  return engine::ToJson(doll);
}

struct Participant {
  int id;
  std::string dollText;
  int votes = 0;
  // Sent as the reply's stars, this arrives as ProgressPoints and not as the contest's Stars,
  // which follow from the place.
  int stars = 0;
  int contestId = 41;
  bool alreadyRegistered = false;
};

inline engine::Json ParticipantJson(const Participant& p) {
  return {{"contest_id", p.contestId}, {"participant_id", p.id}, {"already_registered", p.alreadyRegistered},
          {"votes_received", p.votes}, {"stars", p.stars},       {"doll_text", p.dollText}};
}

inline std::string ParticipantsReply(const std::vector<Participant>& list) {
  // Starting from an array keeps the data of an empty list an empty array instead of null, as in
  // the reply to a vote.
  engine::Json data = engine::Json::array();
  for (const Participant& p : list) data.push_back(ParticipantJson(p));
  return engine::DumpJson(engine::Json{{"returnCode", 0}, {"message", ""}, {"data", data}}, false);
}

// Here data is a single record, unlike the array that the doll and result lists carry.
inline std::string RegisterReply(const Participant& p) {
  return engine::DumpJson(engine::Json{{"returnCode", 0}, {"message", ""}, {"data", ParticipantJson(p)}},
                          false);
}

/// The application root: records the games and menus it opens and hands out the dress-up doll.
class FakeRoot final : public IGManager {
 public:
  std::vector<AdditionalGameSceneSettings> games;
  std::vector<SreenSwitchAllowAction> menus;
  // While this is empty, GetCurrentDollData returns null, which stands for a player who dressed no
  // doll.
  std::optional<DollData> doll;
  bool IsMainDollAlreadyLoaded() const override { return false; }
  bool AllWasLoaded() const override { return true; }
  engine::Task<void> OpenMainMenu(SreenSwitchAllowAction allowAction) override {
    menus.push_back(allowAction);
    return engine::Task<void>::Completed();
  }
  engine::Task<void> OpenGame(std::shared_ptr<DollData>,
                              std::optional<AdditionalGameSceneSettings> settings) override {
    // Missing settings are recorded as default ones, so games still counts the call. The doll
    // passed in is not kept.
    games.push_back(settings.value_or(AdditionalGameSceneSettings()));
    return engine::Task<void>::Completed();
  }
  DollData* GetCurrentDollData() override { return doll ? &*doll : nullptr; }
};

class FakeMenu final : public IMainMenuController {
 public:
  std::vector<MenuMode> modes;
  int shows = 0;
  int hides = 0;
  // dollsOnStart returns a reference, so the empty list has to live as long as the menu.
  std::vector<std::string> none;
  const std::vector<std::string>& dollsOnStart() const override { return none; }
  void SetMode(MenuMode mode) override { modes.push_back(mode); }
  engine::Task<void> ReplaceCreatedDoll(std::string) override { return engine::Task<void>::Completed(); }
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string) override {
    return engine::Task<void>::Completed();
  }
  engine::Task<void> AddDoll(std::string) override { return engine::Task<void>::Completed(); }
  void AddLoadingPlaceholderDoll(const std::string&) override {}
  void ShowLoading() override { ++shows; }
  void HideLoading() override { ++hides; }
};

class FakePopUps final : public IPopUpManager {
 public:
  std::vector<std::string> calls;
  bool HasActivePopUps() const override { return false; }
  PopUp* OnCallPopUp(PopUpName name) override {
    // Openings and closings by name go into one list, so tests can check their order. The null
    // return leaves the caller without a pop-up object.
    calls.push_back(std::string("open ") + PopUpNameText(name));
    return nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName name) override { calls.push_back(std::string("close ") + PopUpNameText(name)); }
  bool IsShowingPopUp(PopUpName) const override { return false; }
};

class FakeProgress final : public IProgressControllerStartup {
 public:
  int points = 0;
  void Init() override {}
  int CurrentProgress() const override { return points; }
  engine::Task<void> TryAwardEnterGame() override { return engine::Task<void>::Completed(); }
};

class StatusLog final : public IInstaContestStatusUpdateListener, public IInstaContestInfoUpdateListener {
 public:
  std::vector<std::pair<InstaContestMode, InstaContestStatus>> seen;
  std::vector<InstaContestTimeInfo> schedules;
  void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus status) override {
    seen.emplace_back(mode, status);
  }
  void OnInstaContestPrepareResponce(const InstaContestTimeInfo& info) override { schedules.push_back(info); }
  std::vector<InstaContestStatus> Statuses(InstaContestMode mode) const {
    // Both modes share one log. The filter keeps the order and any repeats, so a status sent twice
    // shows up.
    std::vector<InstaContestStatus> out;
    for (const auto& [m, s] : seen) {
      if (m == mode) out.push_back(s);
    }
    return out;
  }
};

class FakeDisplaySleep final : public IDisplaySleepSetting {
 public:
  int timeout = 30;
  // The history shows repeated settings that the timeout alone would hide.
  std::vector<int> sets;
  int SleepTimeout() const override { return timeout; }
  void SetSleepTimeout(int seconds) override {
    timeout = seconds;
    sets.push_back(seconds);
  }
};

class InstantTest : public ::testing::Test {
 protected:
  static constexpr int64_t kT0 = 1'800'000'000;  // the fixture's "now", Unix seconds

  InstantTest() {
    // The transport is handed over, so this pointer does not own it; it is kept for scripting
    // replies and counting calls.
    server = &ServeGameServer(engine, std::make_unique<InstantTransport>(), prefs);
    clock.SetUtcNow(engine::DateTime::FromUnixTimeSeconds(kT0));
    for (IGlobalSubscriber* s :
         std::initializer_list<IGlobalSubscriber*>{&root, &menu, &popUps, &progress, &statuses}) {
      EventBus::Subscribe(s);
    }
  }
  ~InstantTest() override {
    StopGameServer(engine);
    // The switch keeps state beyond a single fixture, which would otherwise carry over into the
    // next test.
    InstaContestSwitchManagers::ResetForTests();
  }

  InstaContestOnlineManager& MakeOnline() {
    engine::GameObject& go = engine.scene().CreateGameObject("InstaContestOnlineManager");
    // The object stays inactive until the clock and the sleep setting are in place, so the manager
    // does not become active without them. The frame afterwards lets it start up.
    go.SetActive(false);
    online = &go.AddComponent<InstaContestOnlineManager>();
    online->services = {.clock = &clock, .displaySleep = &sleep};
    go.SetActive(true);
    Frames(1);
    return *online;
  }
  InstaContestOfflineManager& MakeOffline() {
    engine::GameObject& go = engine.scene().CreateGameObject("InstaContestOfflineManager");
    offline = &go.AddComponent<InstaContestOfflineManager>();
    Frames(1);
    return *offline;
  }

  /// Runs frames of 1/60 s with the UTC clock moving along.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, so the managers see the new time in that same frame. The
      // integer division loses less than one tick per frame.
      clock.Advance(engine::TimeSpan::FromTicks(engine::TimeSpan::kTicksPerSecond / 60));
      engine.Tick(1.0 / 60.0);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  bool Until(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      // The condition is checked before a frame is run, so one that already holds costs no time.
      // The default of 1200 frames is 20 s; running out returns the outcome of a last check.
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  int64_t Now() const { return clock.UtcNow().ToUnixTimeSeconds(); }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  InstantTransport* server = nullptr;
  TempFolder folder;
  engine::ManualClock clock;
  // Built from folder and clock, so it must be declared after both.
  engine::Preferences prefs{folder / "prefs.json", clock};
  FakeRoot root;
  FakeMenu menu;
  FakePopUps popUps;
  FakeProgress progress;
  StatusLog statuses;
  FakeDisplaySleep sleep;
  InstaContestOnlineManager* online = nullptr;
  InstaContestOfflineManager* offline = nullptr;
};

}  // namespace game::testing

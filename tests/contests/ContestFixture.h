#pragma once
// A logic-only engine with a scripted contest server: replies are scripted per request type of
// "/fashion_contest.php" (the script is one address for every type), a preference store in a fresh
// folder behind the real GameDataManager, a manual UTC clock and the contest picture folder under it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/prefs/GameDataManager.h"
#include "contests/weekly/ContestManager.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"
#include "tests/app/TempFolder.h"

namespace game::testing {

inline constexpr const char* kApi = "http://api.test";
inline const std::string kContestUrl = std::string(kApi) + "/fashion_contest.php";
inline const std::string kTopUrl = std::string(kApi) + "/get_weekend_dolls.php";

class NoBackup final : public IGameDataManagerRemote {
 public:
  void AddItem(const std::string&, int32_t) override {}
  void AddItems(const std::vector<std::string>&) override {}
  bool IsClearLaunch() const override { return false; }
  std::optional<Inventory>& RestoryItems() override { return none; }
  std::optional<Inventory> none;
};

/// Routes "/fashion_contest.php" by its request type onto the scripted fake.
class ContestTransport final : public engine::IHttpTransport {
 public:
  engine::FakeHttpTransport fake;
  /// Standing and one-shot replies per request type.
  std::map<int, engine::FakeHttpTransport::Reply> standing;
  std::map<int, std::vector<engine::FakeHttpTransport::Reply>> once;
  /// The forms sent, per request type, in order.
  std::map<int, std::vector<std::vector<engine::MultipartPart>>> forms;

  static std::string Field(const std::vector<engine::MultipartPart>& parts, const std::string& name) {
    for (const auto& p : parts) {
      if (p.name == name) return p.DataText();
    }
    return {};
  }

  engine::HttpRequestId Send(engine::HttpRequest request, engine::HttpCallbacks callbacks) override {
    if (request.url == kContestUrl) {
      if (const auto* body = std::get_if<engine::HttpMultipartBody>(&request.body)) {
        const int type = std::stoi(Field(body->parts, "request_type"));
        forms[type].push_back(body->parts);
        auto queued = once.find(type);
        if (queued != once.end() && !queued->second.empty()) {
          fake.ScriptOnce(engine::HttpMethod::Post, kContestUrl, queued->second.front());
          queued->second.erase(queued->second.begin());
        } else if (auto it = standing.find(type); it != standing.end()) {
          fake.ScriptOnce(engine::HttpMethod::Post, kContestUrl, it->second);
        } else {
          fake.ScriptOnce(engine::HttpMethod::Post, kContestUrl,
                          engine::FakeHttpTransport::Reply::Status(404));
        }
      }
    }
    return fake.Send(std::move(request), std::move(callbacks));
  }
  bool Abort(engine::HttpRequestId id) override { return fake.Abort(id); }
  void Pump() override { fake.Pump(); }
  std::size_t ActiveCount() const override { return fake.ActiveCount(); }
  std::size_t Count(int type) const {
    auto it = forms.find(type);
    return it == forms.end() ? 0 : it->second.size();
  }
};

inline std::string TimeReply(int contestId, int status, int seconds) {
  return R"({"returnCode":0,"data":{"contestId":)" + std::to_string(contestId) + R"(,"contestStatus":)" +
         std::to_string(status) + R"(,"timeUntilNextStatus":)" + std::to_string(seconds) +
         R"(,"serverTime":0}})";
}

struct Row {
  int id;
  int score;
  int stars = 0;
  std::string url = {};
};

inline std::string ContestantsReply(int contestId, int myId, const std::vector<Row>& rows) {
  std::string list;
  for (const Row& r : rows) {
    if (!list.empty()) list += ",";
    const std::string url = r.url.empty() ? "http://pics.test/" + std::to_string(r.id) + ".png" : r.url;
    list += R"({"participantId":)" + std::to_string(r.id) + R"(,"pictureUrl":")" + url + R"(","score":)" +
            std::to_string(r.score) + R"(,"dollstars":)" + std::to_string(r.stars) + "}";
  }
  return R"({"returnCode":0,"data":{"contestId":)" + std::to_string(contestId) + R"(,"myId":)" +
         std::to_string(myId) + R"(,"league":0,"league_change":0,"contestants":[)" + list + "]}}";
}

class ContestTest : public ::testing::Test {
 protected:
  ContestTest() {
    EventBus::ResetForTests();
    DebugLog::SetEnable(true);
    auto owned = std::make_unique<ContestTransport>();
    server = owned.get();
    engine.SetTransport(std::move(owned));
    APIWrapper::ResetForTests();
    APIWrapper::Configure({server, kApi, "com.test.salon", "1.0"});
    GameDataManagerRemote::ResetRunState();
    GameDataManagerRemote::Configure({.preferences = &prefs,
                                      .deviceUniqueId = "device-1",
                                      .editionName = "Pomeli",
                                      .storeName = "PlayMarket",
                                      .analyticsIds = {}});
    engine::AppPaths paths;
    paths.persistentData = folder.Path() + "/persistent";
    paths.temporaryCache = folder.Path() + "/cache";
    paths.preferencesFile = folder.Path() + "/prefs.json";
    LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "http://content.test");
    clock.SetUtcNow(*engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0));
  }
  ~ContestTest() override {
    engine.scene().Clear();
    APIWrapper::Configure({});
    EventBus::ResetForTests();
  }

  ContestManager& MakeManager(bool init = true) {
    engine::GameObject& go = engine.scene().CreateGameObject("ContestManager");
    go.SetActive(false);
    manager = &go.AddComponent<ContestManager>();
    manager->services = {.gameData = &gameData,
                         .clock = &clock,
                         .platform = nullptr,
                         .packageNameCrossPlatform = "com.test.cross"};
    go.SetActive(true);
    if (init) manager->Init();
    return *manager;
  }

  void Frames(int n) {
    engine.RunUntil([] { return false; }, n);
  }
  template <class T>
  bool Finish(const engine::Task<T>& task, int maxFrames = 600) {
    return engine.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
  }
  bool Until(const std::function<bool()>& done, int maxFrames = 600) {
    return engine.RunUntil(done, maxFrames);
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  ContestTransport* server = nullptr;
  TempFolder folder;
  engine::ManualClock clock;
  engine::Preferences prefs{folder / "prefs.json", clock};
  NoBackup backup;
  GameDataManager gameData{prefs, folder.Path() + "/persistent", backup, clock};
  ContestManager* manager = nullptr;
};

}  // namespace game::testing

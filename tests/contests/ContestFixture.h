/*
 * Base fixture for the contest tests: it builds the engine, the stored player data and the fake
 * server around one ContestManager. A test first scripts replies with the JSON builders, then
 * calls MakeManager, then runs frames until a task or condition is done. The members depend on
 * each other in declaration order, so the preferences come after the folder and clock they use.
 * The server pointer is borrowed and is set only in the constructor body.
 */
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
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/platform/LocalPathStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/NoBackup.h"
#include "tests/support/ScriptedGameServer.h"

namespace game::testing {

inline constexpr const char* kApi = kTestApi;
inline const std::string kContestUrl = std::string(kApi) + "/fashion_contest.php";
inline const std::string kTopUrl = std::string(kApi) + "/get_weekend_dolls.php";

/// Routes "/fashion_contest.php" by its request type onto the scripted fake.
class ContestTransport final : public FormRouter<int> {
 public:
  ContestTransport()
      : FormRouter([](const engine::HttpRequest& request, const Form& parts) -> std::optional<int> {
          // Other addresses get no type here, so replies for kTopUrl are scripted on server->fake
          // instead.
          if (request.url != kContestUrl) return std::nullopt;
          // std::stoi throws when the field is not a number.
          return std::stoi(FieldOf(parts, "request_type"));
        }) {}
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
    server = &ServeGameServer(engine, std::make_unique<ContestTransport>(), prefs);
    engine::AppPaths paths;
    paths.persistentData = folder.Path() + "/persistent";
    paths.temporaryCache = folder.Path() + "/cache";
    paths.preferencesFile = folder.Path() + "/prefs.json";
    LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "http://content.test");
    clock.SetUtcNow(*engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0));
  }
  ~ContestTest() override { StopGameServer(engine); }

  ContestManager& MakeManager(bool init = true) {
    engine::GameObject& go = engine.scene().CreateGameObject("ContestManager");
    // The object stays inactive until the services are set, so whatever activation starts already
    // finds them. With init false the test makes each request or fills ContestData itself.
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
    // The condition never holds, so all n frames run.
    engine.RunUntil([] { return false; }, n);
  }
  template <class T>
  bool Finish(const engine::Task<T>& task, int maxFrames = 600) {
    // False means the frames ran out first; 600 frames are ten seconds at 60 a second.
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

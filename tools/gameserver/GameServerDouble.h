#pragma once

#include "tools/gameserver/FailureInjector.h"
#include "tools/gameserver/InstantContest.h"
#include "tools/gameserver/RequestRecorder.h"
#include "tools/gameserver/ServerSecrets.h"
#include "tools/gameserver/StaticHost.h"
#include "tools/gameserver/UserIdCheck.h"
#include "tools/gameserver/UserStore.h"
#include "tools/gameserver/WeeklyContest.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace gameserver {

/// How a double starts.
struct GameServerOptions {
  /// Loopback port to bind; 0 picks a free one.
  int port = 0;
  /// Folder served as the static content host; empty serves nothing.
  std::filesystem::path contentDir;
  ServerSecrets secrets = ServerSecrets::FromBuild();
  /// Editions whose user ids are accepted; empty accepts any id of well-formed cipher text.
  std::vector<std::string> userIdEditions = UserIdCheck::AllEditions();
  /// Unix time in milliseconds; empty uses the system clock.
  std::function<std::int64_t()> clockMs;
  /// Seed of the offline contest's draw.
  std::uint32_t randomSeed = 1;
};

/// A local stand-in for the game server and the content host, on 127.0.0.1 only. It answers the
/// game's form posts with JSON replies from in-memory state, serves a content folder, records every
/// request, and can be told to fail or stall. Tests set its state through the accessors.
class GameServerDouble {
 public:
  /// Script paths the double answers.
  static const std::vector<std::string>& EndpointPaths();

  explicit GameServerDouble(GameServerOptions options = {});
  /// Stops the server if it runs.
  ~GameServerDouble();
  GameServerDouble(const GameServerDouble&) = delete;
  GameServerDouble& operator=(const GameServerDouble&) = delete;

  /// Binds the port and starts serving on a background thread; false when the port is taken.
  bool Start();
  /// Cuts pending delays short, stops serving and joins the thread. Safe to call twice.
  void Stop();
  /// The bound port; 0 before a successful start.
  int Port() const { return port_; }
  /// "http://127.0.0.1:<port>", the game's server and content base URL.
  std::string BaseUrl() const;

  /// Current time of the double's clock, Unix milliseconds.
  std::int64_t NowMs() const;
  /// Replaces the clock; tests use a fixed or stepped time.
  void SetClock(std::function<std::int64_t()> clockMs);

  UserIdCheck& UserIds() { return userIds_; }
  UserStore& Users() { return users_; }
  WeeklyContest& Weekly() { return weekly_; }
  InstantContest& Instant() { return instant_; }
  RequestRecorder& Recorder() { return recorder_; }
  FailureInjector& Failures() { return failures_; }

  /// Every request to `path` answers `status` with `body`.
  void FailEndpoint(const std::string& path, int status, std::string body = {});
  /// Every request to `path` waits `delay` before it is answered normally.
  void DelayEndpoint(const std::string& path, std::chrono::milliseconds delay);

 private:
  using Handler = std::function<Json(const FormData&, std::int64_t)>;

  void InstallRoutes();

  GameServerOptions options_;
  StaticHost staticHost_;
  UserIdCheck userIds_;
  UserStore users_;
  WeeklyContest weekly_;
  InstantContest instant_;
  RequestRecorder recorder_;
  FailureInjector failures_;
  mutable std::mutex clockMutex_;
  std::function<std::int64_t()> clockMs_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<int> port_{0};
  std::atomic<bool> listenEnded_{false};
};

}  // namespace gameserver

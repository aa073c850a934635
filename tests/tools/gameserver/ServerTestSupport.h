#pragma once

// Shared fixture: a double on a free loopback port with a clock the test moves by hand, and a
// client that posts forms the way the game does.

#include "tools/gameserver/GameServerDouble.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <string>
#include <vector>

namespace gameserver::test {

/// 2024-03-01 12:00:00 UTC, a fixed start for the test clock.
inline constexpr std::int64_t kStartMs = 1709294400000;

/// One form section as the test sends it.
struct Section {
  std::string name;
  std::string value;
  std::string fileName;
};

/// A reply as the test reads it: HTTP status and parsed body (null when the body is not JSON).
struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string raw;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nowMs_ = kStartMs;
    GameServerOptions options;
    options.clockMs = [this] { return nowMs_.load(); };
    options.contentDir = ContentDir();
    server_ = std::make_unique<GameServerDouble>(std::move(options));
    ASSERT_TRUE(server_->Start());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    client_->set_read_timeout(5, 0);
  }

  void TearDown() override { server_->Stop(); }

  /// The folder served by the double; empty for tests that need none.
  virtual std::filesystem::path ContentDir() const { return {}; }

  /// Posts the sections in order as a multipart form, text sections with the game's content type.
  Answer Post(const std::string& path, const std::vector<Section>& sections) {
    httplib::MultipartFormDataItems items;
    for (const auto& section : sections) {
      items.push_back({section.name, section.value, section.fileName,
                       section.fileName.empty() ? "text/plain; encoding=utf-8" : "application/octet-stream"});
    }
    auto result = client_->Post(path.c_str(), items);
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.raw = result->body;
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.body.is_discarded()) answer.body = nullptr;
    return answer;
  }

  /// A remote user id the game would make for this device in the first edition.
  std::string UserId(const std::string& deviceId) const {
    const auto secrets = ServerSecrets::FromBuild();
    return RemoteUserIdCodec(secrets.userIdKeyPrefix, secrets.userIdIv).Encrypt(deviceId, "pomeli");
  }

  void AdvanceSeconds(std::int64_t seconds) { nowMs_ += seconds * 1000; }

  std::atomic<std::int64_t> nowMs_{0};
  std::unique_ptr<GameServerDouble> server_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace gameserver::test

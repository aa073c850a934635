/*
 * Sets up one temporary folder, a game server on it and the sample content, and hands out scene
 * options that point at that server. The constructor's order matters: the server starts first
 * because the content is made with its address. A failure of either step is kept as text, which
 * turns Ready() false.
 */
#include "bench/support/SceneLaunch.h"
#include "tests/e2e/content/SampleContentHost.h"
#include "tools/gameserver/GameServerDouble.h"

namespace bench {

namespace fs = std::filesystem;

LoopbackContent& LoopbackContent::Get() {
  static LoopbackContent content;
  return content;
}

LoopbackContent::LoopbackContent() : root_(fs::temp_directory_path() / "scene-bench") {
  fs::remove_all(root_);
  out_ = (root_ / "content").string();
  gameserver::GameServerOptions options;
  options.contentDir = out_ + "/host";
  server_ = std::make_unique<gameserver::GameServerDouble>(options);
  if (!server_->Start()) {
    error_ = "the game-server double did not start";
    return;
  }
  if (auto made = game::e2e::SampleContentHost::Make(out_, server_->BaseUrl()); !made)
    error_ = made.Message();
}

LoopbackContent::~LoopbackContent() {
  server_->Stop();
  // The overload with an error code does not throw, as suits a destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

game::GameSceneOptions LoopbackContent::Options(const fs::path& device) const {
  game::GameSceneOptions options;
  options.paths = engine::AppPaths::FromDataRoot(device.string());
  options.sampleContentDir = out_;
  options.configUrl = server_->BaseUrl() + "/config/main.json";
  options.contentUrl = server_->BaseUrl() + "/bundles";
  options.apiUrl = server_->BaseUrl();
  return options;
}

}  // namespace bench

// The launch of the game to an interactive main menu with every platform service in the scene against
// the same launch without them, headless on the sample content served by the game-server double: what
// the tracker, the analytics senders, the consent request, the notifications, the advertisements and the
// cross-promotion downloads add to a start. Argument 1: with the services; 0: without.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/LocalizationManager.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"
#include "tests/e2e/content/SampleContentHost.h"
#include "tools/gameserver/GameServerDouble.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxLaunchFrames = 60 * 120;

class ServedSample {
 public:
  static ServedSample& Get() {
    static ServedSample content;
    return content;
  }
  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const fs::path& Root() const { return root_; }
  game::GameSceneOptions Options(const fs::path& device) const {
    game::GameSceneOptions options;
    options.paths = engine::AppPaths::FromDataRoot(device.string());
    options.sampleContentDir = out_;
    options.configUrl = server_->BaseUrl() + "/config/main.json";
    options.contentUrl = server_->BaseUrl() + "/bundles";
    options.apiUrl = server_->BaseUrl();
    return options;
  }

 private:
  ServedSample() : root_(fs::temp_directory_path() / "services-launch-bench") {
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
  ~ServedSample() {
    server_->Stop();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root_;
  std::string out_;
  std::unique_ptr<gameserver::GameServerDouble> server_;
  std::string error_;
};

void FreshDevice(const fs::path& device) {
  fs::remove_all(device);
  engine::SystemClock clock;
  const engine::AppPaths paths = engine::AppPaths::FromDataRoot(device.string());
  engine::Preferences prefs(paths.preferencesFile, clock);
  game::RemoteItemsBackup backup;
  game::GameDataManager data(prefs, paths.persistentData, backup, clock);
  data.SaveUserAge(15);
  data.OnAcceptPrivacyPolicyClick();
}

bool Interactive(game::GameScene& scene) {
  return scene.root != nullptr && scene.root->RunStartupState().finished && scene.mainMenu != nullptr &&
         scene.mainMenu->dollsStateController() != nullptr &&
         !scene.mainMenu->moveMoveCoroutineController->isStartNow();
}

void BM_LaunchWithAndWithoutServices(benchmark::State& state) {
  ServedSample& content = ServedSample::Get();
  if (!content.Ready()) {
    state.SkipWithError(content.Error().c_str());
    return;
  }
  const bool withServices = state.range(0) != 0;
  game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
  const fs::path device = content.Root() / (withServices ? "with" : "without");
  engine::ScopedLogCapture quiet;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::ResetGameProcessStateForTests();
    FreshDevice(device);
    game::GameSceneOptions options = content.Options(device);
    options.platformServices = withServices;
    state.ResumeTiming();

    auto engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.width = 1080, .height = 1920, .render = true, .silentAudio = true});
    std::unique_ptr<game::GameScene> scene = game::BuildGameScene(*engine, options);
    frames = 0;
    while (!Interactive(*scene) && frames < kMaxLaunchFrames) {
      engine->Tick(kFrame);
      ++frames;
    }

    state.PauseTiming();
    const bool ok = Interactive(*scene) && scene->root->RunStartupState().error.empty();
    const std::string error = scene->root->RunStartupState().error;
    scene.reset();
    engine.reset();
    game::ResetGameProcessStateForTests();
    if (!ok) {
      state.SkipWithError(("the main menu did not become interactive: " + error).c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["services"] = withServices ? 1 : 0;
}
BENCHMARK(BM_LaunchWithAndWithoutServices)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

// The launch of the game to an interactive main menu with every platform service in the scene against
// the same launch without them, headless on the sample content served by the game-server double: what
// the tracker, the analytics senders, the consent request, the notifications, the advertisements and the
// cross-promotion downloads add to a start. Argument 1: with the services; 0: without.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "bench/support/SceneLaunch.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "foundation/localization/LocalizationManager.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxLaunchFrames = 60 * 120;

using ServedSample = bench::LoopbackContent;

void FreshDevice(const fs::path& device) {
  bench::AnswerPrivacyQuestion(device, true);
}

bool Interactive(game::GameScene& scene) {
  return bench::MainMenuInteractive(scene);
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
    ->MinTime(bench::MinTime(3.0));

}  // namespace

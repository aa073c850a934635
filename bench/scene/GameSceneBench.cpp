// The game's scene run headless on the generated sample content, with the configs and bundles served
// by the game-server double on loopback and its API answering the registration:
//
// - launch: from an empty device folder (the privacy question already answered, so no pop-up holds the
//   start) through the logo, the start-up downloads and the loading view to the main menu being
//   interactive: the start-up chain has ended and the carousel's start roll has stopped. Frames are
//   stepped back to back at 1/60 s of game time each, so the logo's animation costs only the frames it
//   draws, never its own seconds; the game time stepped is reported as `gameSeconds`.
// - menu frame: one update and render of the main menu with every doll the carousel holds idling.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/root/CompanyLogo.h"
#include "app/root/GManager.h"
#include "app/saves/SaveManager.h"
#include "bench/support/SceneLaunch.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "content/loaders/DownloadManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/runtime/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "menu/CreatedDollsController.h"
#include "menu/LoadedDoll.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "net/GameDataManagerRemote.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxLaunchFrames = 60 * 120;

using bench::LoopbackContent;

/// An empty device folder whose preferences hold an earlier answer to the privacy question.
void FreshDevice(const fs::path& device) {
  bench::AnswerPrivacyQuestion(device, true);
}

bool Interactive(game::GameScene& scene) {
  return bench::MainMenuInteractive(scene);
}

size_t CarouselSize(game::GameScene& scene, size_t* placeholders) {
  size_t size = 0;
  *placeholders = 0;
  for (auto* doll : scene.mainMenu->dollsStateController()->dollsList().DollsLinkedList()) {
    ++size;
    if (game::IsLoadingPlaceholder(doll)) ++*placeholders;
  }
  return size;
}

/// The logo is on screen: its animation has started and not ended.
bool LogoShows(const game::CompanyLogo* logo) {
  if (logo == nullptr || logo->AnimationEnded()) return false;
  const engine::SkeletonAnimation* art = logo->skeletonAnimation.Get();
  return art != nullptr && art->gameObject().activeInHierarchy();
}

/// Ends a run; downloads still going are dropped with the engine.
void TearDown(std::unique_ptr<engine::Engine>& engine, std::unique_ptr<game::GameScene>& scene) {
  scene.reset();
  engine.reset();
  game::ResetGameProcessStateForTests();
}

void BM_LaunchToInteractiveMainMenu(benchmark::State& state) {
  LoopbackContent& content = LoopbackContent::Get();
  if (!content.Ready()) {
    state.SkipWithError(content.Error().c_str());
    return;
  }
  game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
  const fs::path device = content.Root() / "device";
  engine::ScopedLogCapture quiet;  // the log lines of a launch are not what is measured
  int frames = 0;
  // The frames drawn while the logo plays: a device shows the logo for its own length of time whatever
  // the launch costs, so the launch's own cost is the rest.
  int logoFrames = 0;
  std::chrono::steady_clock::duration logoWall{};
  // The engine and the scene made, before the first frame.
  std::chrono::steady_clock::duration buildWall{};
  size_t dolls = 0;
  size_t placeholders = 0;
  size_t covered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::ResetGameProcessStateForTests();
    FreshDevice(device);
    state.ResumeTiming();

    const auto buildStart = std::chrono::steady_clock::now();
    auto engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.width = 1080, .height = 1920, .render = true, .silentAudio = true});
    std::unique_ptr<game::GameScene> scene = game::BuildGameScene(*engine, content.Options(device));
    buildWall += std::chrono::steady_clock::now() - buildStart;
    frames = 0;
    engine::Ref<game::CompanyLogo> logo(scene->logo);
    while (!Interactive(*scene) && frames < kMaxLaunchFrames) {
      const bool logoShows = LogoShows(logo.Get());
      const auto tickStart = std::chrono::steady_clock::now();
      engine->Tick(kFrame);
      ++frames;
      if (logoShows) {
        logoFrames++;
        logoWall += std::chrono::steady_clock::now() - tickStart;
      }
    }

    state.PauseTiming();
    if (!Interactive(*scene) || !scene->root->RunStartupState().error.empty()) {
      state.SkipWithError(("the main menu did not become interactive: " + scene->root->RunStartupState().error).c_str());
      break;
    }
    dolls = CarouselSize(*scene, &placeholders);
    covered = engine->device() != nullptr ? engine->device()->CoveredDraws() : 0;
    TearDown(engine, scene);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["logoFrames"] = runs > 0 ? logoFrames / runs : 0;
  state.counters["logoWallMs"] = runs > 0 ? std::chrono::duration<double, std::milli>(logoWall).count() / runs : 0;
  state.counters["buildMs"] =
      runs > 0 ? std::chrono::duration<double, std::milli>(buildWall).count() / runs : 0;
  state.counters["frames"] = frames;
  state.counters["gameSeconds"] = frames * kFrame;
  state.counters["carousel"] = static_cast<double>(dolls);
  state.counters["placeholders"] = static_cast<double>(placeholders);
  // Draws of the last launch that a full-screen picture above them (the logo's card) made unnecessary.
  state.counters["coveredDraws"] = static_cast<double>(covered);
}
BENCHMARK(BM_LaunchToInteractiveMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

/// One main-menu frame (update and render) with the carousel settled; the arguments are the headless
/// screen size, the drawing bands (0: the device's own choice, 1: one pass on the main thread) and whether
/// sprites at a steady size are drawn from kept scaled copies (1, the default) or filtered every frame (0).
void BM_MainMenuFrameDollsIdling(benchmark::State& state) {
  LoopbackContent& content = LoopbackContent::Get();
  if (!content.Ready()) {
    state.SkipWithError(content.Error().c_str());
    return;
  }
  game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
  const fs::path device = content.Root() / "device-frame";
  engine::ScopedLogCapture quiet;
  game::ResetGameProcessStateForTests();
  FreshDevice(device);
  auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{
      .width = static_cast<int>(state.range(0)), .height = static_cast<int>(state.range(1)), .render = true,
      .silentAudio = true});
  std::unique_ptr<game::GameScene> scene = game::BuildGameScene(*engine, content.Options(device));
  // Settled: the start-up over, every download in and spawned (no placeholder left, nothing on the
  // wire), and the start roll stopped.
  size_t waiting = 0;
  const bool settled = engine->RunUntil(
      [&] {
        return Interactive(*scene) && scene->root->AllWasLoaded() && CarouselSize(*scene, &waiting) > 0 && waiting == 0 &&
               (engine->transport() == nullptr || engine->transport()->ActiveCount() == 0);
      },
      kMaxLaunchFrames);
  if (!settled) {
    state.SkipWithError("the main menu did not settle");
  } else {
    if (state.range(2) > 0 && engine->device() != nullptr) {
      engine->device()->SetDrawingBands(static_cast<unsigned>(state.range(2)));
    }
    if (engine->device() != nullptr) engine->device()->SetKeepScaledCopies(state.range(3) != 0);
    const engine::ScaledCopyCache* copies = engine->device() != nullptr ? engine->device()->ScaledCopies() : nullptr;
    const uint64_t made = copies ? copies->Made() : 0, served = copies ? copies->Served() : 0;
    bench::MeasureFrames(state, *engine);
    // Per frame: the scaled copies made, and the draws a kept copy served.
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["copiesMade"] = copies ? static_cast<double>(copies->Made() - made) / frames : 0;
    state.counters["copiesServed"] = copies ? static_cast<double>(copies->Served() - served) / frames : 0;
    state.counters["copiesMB"] = copies ? static_cast<double>(copies->Bytes()) / (1 << 20) : 0;
  }
  size_t placeholders = 0;
  state.counters["carousel"] = static_cast<double>(CarouselSize(*scene, &placeholders));
  state.counters["placeholders"] = static_cast<double>(placeholders);
  TearDown(engine, scene);
}
BENCHMARK(BM_MainMenuFrameDollsIdling)
    ->ArgNames({"w", "h", "bands", "copies"})
    ->Args({540, 960, 0, 1})
    ->Args({720, 1280, 0, 1})
    ->Args({1080, 1920, 0, 1})
    ->Args({1080, 1920, 1, 1})
    ->Args({1080, 1920, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(2.0));

}  // namespace

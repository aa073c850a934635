// The star progression's hot paths:
// - an award of one star with its overlay skipped (no overlay object in the scene), from the call to the
//   stored total, its server backup queued and ProgressChanged raised to the rewards and a listener: as
//   the game runs it (/1: the flushes only ask for a write, done at the frame's end on the writer thread)
//   and with every flush writing the file at once (/0); a raw preference write and flush of the same key
//   is measured beside them, and the frame's end hand-off of the requested write to the writer thread.
// - the main menu's frame (update and render, 540 x 960) with the reward and status bars and the ready
//   button shown, beside the same frame with them hidden, in the same run.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"

#include <unistd.h>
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
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"
#include "progression/ProgressRewardPopUp.h"
#include "progression/RewardsController.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;

class NoRemote final : public game::IGameDataManagerRemote {
 public:
  void AddItem(const std::string&, int32_t) override { ++added; }
  void AddItems(const std::vector<std::string>&) override {}
  bool IsClearLaunch() const override { return false; }
  std::optional<Inventory>& RestoryItems() override { return none; }
  std::optional<Inventory> none;
  int added = 0;
};

fs::path Folder(const std::string& name) {
  fs::path root = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  return root;
}

void BM_AwardOneStarOverlaySkipped(benchmark::State& state) {
  engine::PlatformLog::SetStderrLevel(engine::LogLevel::Error);
  game::EventBus::ResetForTests();
  const fs::path root = Folder("award-bench");
  engine::ManualClock clock;
  engine::Preferences prefs((root / "prefs.json").string(), clock);
  NoRemote remote;
  game::GameDataManager data(prefs, root.string(), remote, clock);
  data.Init();
  const bool deferred = state.range(0) != 0;
  data.SetFlushesDeferred(deferred);
  engine::Engine engine(engine::EngineOptions{.render = false});
  auto& controller =
      engine.scene().CreateGameObject("ProgressController").AddComponent<game::ProgressController>();
  controller.gameData = &data;
  controller.clock = &clock;
  std::vector<game::ProgressStatus> rows;
  for (int i = 0; i < 5; ++i) rows.push_back({.StartValue = i * 1000000, .RewardThreshold = 5});
  controller.progressStatusConfig = std::make_shared<game::ProgressStatusConfig>(rows);
  auto& rewards =
      engine.scene().CreateGameObject("RewardsController").AddComponent<game::RewardsController>();
  rewards.gameData = &data;
  rewards.progressController = &controller;
  controller.Init();
  rewards.Init(0);
  int told = 0;
  controller.AddProgressChanged([&told](game::IProgressController&) { ++told; });
  for (auto _ : state) {
    engine::Task<void> award = controller.Award(1);
    if (!award.IsCompleted()) state.SkipWithError("the award waited");
  }
  if (data.GetDollStar() != static_cast<int>(state.iterations()) ||
      told != static_cast<int>(state.iterations())) {
    state.SkipWithError("not every award was stored and told");
  }
  if (deferred != prefs.SaveRequested()) state.SkipWithError("the award's flush was not as asked");
  // What the frame's end does, then what reaches the disk.
  prefs.SaveRequestedInBackground();
  prefs.WaitForBackgroundSave();
  if (engine::Preferences((root / "prefs.json").string(), clock).GetInt("global_dollstar") != data.GetDollStar()) {
    state.SkipWithError("the stored total is not on the disk");
  }
  state.counters["backups"] = remote.added;
  engine.scene().Clear();
  game::EventBus::ResetForTests();
  fs::remove_all(root);
}
BENCHMARK(BM_AwardOneStarOverlaySkipped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The end of a frame in which something was flushed: the store's values taken and handed to the writer
/// thread (the write itself goes on beside the frames).
void BM_FrameEndPreferencesHandOff(benchmark::State& state) {
  const fs::path root = Folder("prefs-handoff-bench");
  engine::ManualClock clock;
  engine::Preferences prefs((root / "prefs.json").string(), clock);
  // About what a player's store holds after some play.
  for (int i = 0; i < 40; ++i) prefs.SetString("key_" + std::to_string(i), std::string(24, 'x'));
  int value = 0;
  for (auto _ : state) {
    prefs.SetInt("global_dollstar", ++value);
    prefs.RequestSave();
    prefs.SaveRequestedInBackground();
  }
  prefs.WaitForBackgroundSave();
  if (engine::Preferences((root / "prefs.json").string(), clock).GetInt("global_dollstar") != value) {
    state.SkipWithError("the last value is not on the disk");
  }
  fs::remove_all(root);
}
BENCHMARK(BM_FrameEndPreferencesHandOff)->Unit(benchmark::kMicrosecond);

void BM_PreferenceWriteAndFlushAlone(benchmark::State& state) {
  const fs::path root = Folder("prefs-bench");
  engine::ManualClock clock;
  engine::Preferences prefs((root / "prefs.json").string(), clock);
  int value = 0;
  for (auto _ : state) {
    prefs.SetInt("global_dollstar", ++value);
    if (!prefs.Save()) state.SkipWithError("the preferences were not saved");
  }
  fs::remove_all(root);
}
BENCHMARK(BM_PreferenceWriteAndFlushAlone)->Unit(benchmark::kMicrosecond);

/// The game started on the sample content to its main menu, three rewards waiting.
class MenuScene {
 public:
  MenuScene() : root_(Folder("progress-menu-bench")) {
    engine::PlatformLog::SetStderrLevel(engine::LogLevel::Error);
    game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
    game::ResetGameProcessStateForTests();
    options_.paths = engine::AppPaths::FromDataRoot(root_.string());
    options_.apiUrl = "http://127.0.0.1:9";
    options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
    {
      engine::Preferences prefs(options_.paths.preferencesFile, clock_);
      game::RemoteItemsBackup backup;
      game::GameDataManager data(prefs, options_.paths.persistentData, backup, clock_);
      data.SaveUserAge(15);
      data.OnAcceptPrivacyPolicyClick();
      prefs.SetInt("global_dollstar", 13);
      prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 3);
      (void)prefs.Save();
    }
    scene_ = game::BuildGameScene(engine_, options_);
    if (!engine_.RunUntil([&] { return scene_->root->RunStartupState().finished; }, 60 * 60)) {
      error_ = "the game did not start";
      return;
    }
    for (int i = 0; i < 240; ++i) engine_.Tick(1.0 / 60);
  }
  ~MenuScene() {
    scene_.reset();
    game::ResetGameProcessStateForTests();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return engine_; }
  game::GameScene& Scene() { return *scene_; }

 private:
  fs::path root_;
  engine::SystemClock clock_;
  game::GameSceneOptions options_;
  engine::Engine engine_{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<game::GameScene> scene_;
  std::string error_;
};

void MenuFrame(benchmark::State& state, bool withProgress) {
  MenuScene menu;
  if (!menu.Error().empty()) {
    state.SkipWithError(menu.Error().c_str());
    return;
  }
  game::ProgressParts& p = menu.Scene().progression;
  if (p.menuBars == nullptr || p.readyButton == nullptr) {
    state.SkipWithError("the menu has no progress bars");
    return;
  }
  p.menuBars->gameObject().SetActive(withProgress);
  p.readyButton->gameObject().SetActive(withProgress);
  for (auto _ : state) menu.Engine().Tick(1.0 / 60);
}

void BM_MainMenuFrameWithBarsAndReadyButton(benchmark::State& state) {
  MenuFrame(state, true);
}
void BM_MainMenuFrameWithoutThem(benchmark::State& state) {
  MenuFrame(state, false);
}
BENCHMARK(BM_MainMenuFrameWithBarsAndReadyButton)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));
BENCHMARK(BM_MainMenuFrameWithoutThem)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

}  // namespace

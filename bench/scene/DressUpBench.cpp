// The dress-up screen in the game's scene on the generated sample content (built-in bundles, already on
// the device):
//
// - a tap on a doll to an interactive dress-up screen: from the game's opening of the front doll to her
//   dress-up screen shown with its set-up ended, wall time; the category row's slide-in (a fixed 2 s
//   animation) is not waited for;
// - one frame (update and render, 1080 x 1920) of the dress-up screen, beside one frame of the main menu
//   in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "dressup/screen/DressUpController.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/LocalizationManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

class DressUpScene {
 public:
  DressUpScene(int width, int height)
      : root_(fs::temp_directory_path() / ("dressup-bench-" + std::to_string(::getpid()))),
        engine_(
            engine::EngineOptions{.width = width, .height = height, .render = true, .silentAudio = true}) {
    fs::remove_all(root_);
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
    }
    scene_ = game::BuildGameScene(engine_, options_);
    game::MoveMoveCoroutineController& glide = *scene_->mainMenu->moveMoveCoroutineController;
    if (!engine_.RunUntil([&] { return scene_->root->RunStartupState().finished; }, 60 * 60)) {
      error_ = "the game did not reach its main menu";
      return;
    }
    // The carousel's start roll, then its rest.
    engine_.RunUntil([&] { return glide.isStartNow(); }, 60 * 10);
    engine_.RunUntil([&] { return !glide.isStartNow(); }, 60 * 20);
    game::IDollInMainMenu* front =
        scene_->mainMenu->dollsStateController()->createdDollsController().MainDoll();
    if (front == nullptr) error_ = "no doll in front of the carousel";
    if (front != nullptr) dollName_ = front->uniqueName();
  }
  ~DressUpScene() {
    scene_.reset();
    game::ResetGameProcessStateForTests();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  /// Opens the front doll's game and runs frames until her dress-up screen is up; false on a time-out.
  bool Open() {
    engine::Task<void> open =
        scene_->root->OpenGame(std::make_shared<game::DollData>(dollName_), std::nullopt);
    return engine_.RunUntil([&] { return open.IsCompleted() && OnDressUp(); }, 60 * 20);
  }
  bool BackToMenu() {
    engine::Task<void> menu = scene_->root->OpenMainMenu(game::SreenSwitchAllowAction::Nothing);
    return engine_.RunUntil([&] { return menu.IsCompleted(); }, 60 * 5);
  }
  bool OnDressUp() const {
    game::GameScreen* current = scene_->screens->CurrentScreen();
    return current != nullptr && current->screenName == game::ScreenNames::DressUp &&
           !scene_->root->IsMainDollAlreadyLoaded();
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return engine_; }

 private:
  fs::path root_;
  engine::SystemClock clock_;
  game::GameSceneOptions options_;
  engine::Engine engine_;
  std::unique_ptr<game::GameScene> scene_;
  std::string error_;
  std::string dollName_;
};

void BM_TapOnTheDollToAnInteractiveDressUpScreen(benchmark::State& state) {
  DressUpScene game(540, 960);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  for (auto _ : state) {
    if (!game.Open()) return state.SkipWithError("the dress-up screen did not open");
    state.PauseTiming();
    if (!game.BackToMenu()) return state.SkipWithError("the main menu did not come back");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TapOnTheDollToAnInteractiveDressUpScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_DressUpFrame1080x1920(benchmark::State& state) {
  DressUpScene game(1080, 1920);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.Open()) return state.SkipWithError("the dress-up screen did not open");
  game.Engine().RunUntil([] { return false; }, 180);  // the row's slide-in has ended
  for (auto _ : state) game.Engine().Tick(kFrame);
}
BENCHMARK(BM_DressUpFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MainMenuFrame1080x1920(benchmark::State& state) {
  DressUpScene game(1080, 1920);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  for (auto _ : state) game.Engine().Tick(kFrame);
}
BENCHMARK(BM_MainMenuFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// The dress-up screen in the game's scene on the generated sample content (built-in bundles, already on
// the device):
//
// - a tap on a doll to an interactive dress-up screen: from the game's opening of the front doll (on her
//   care screen) through the care screen's Next to her dress-up screen shown with its set-up ended, wall
//   time; the category row's slide-in (a fixed 2 s animation) is not waited for;
// - one frame (update and render, 1080 x 1920) of the dress-up screen, beside one frame of the main menu
//   in the same run;
// - one frame of the photo screen the dress-up screen's Next leads to.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"

#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "bench/support/SceneLaunch.h"
#include "dressup/flow/UpButtonsController.h"
#include "dressup/screen/DressUpController.h"
#include "engine/runtime/Engine.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class DressUpScene {
 public:
  DressUpScene(int width, int height) : game_({.name = "dressup-bench", .width = width, .height = height}) {
    if (!game_.ReachMainMenu()) {
      error_ = "the game did not reach its main menu";
      return;
    }
    if (!game_.SettleCarousel()) error_ = "no doll in front of the carousel";
    dollName_ = game_.FrontDoll();
  }

  /// Opens the front doll's game, which starts on her care screen, pages on with Next and runs frames until
  /// her dress-up screen is up; false on a time-out.
  bool Open() {
    engine::Task<void> open =
        scene_->root->OpenGame(std::make_shared<game::DollData>(dollName_), std::nullopt);
    if (!engine_.RunUntil([&] { return open.IsCompleted() && (OnCare() || OnDressUp()); }, 60 * 20)) return false;
    // Next goes on from each care page; a tap while the screens still move is let go, so it is repeated.
    for (int i = 0; i < 20 && !On(game::ScreenNames::DressUp); ++i) {
      scene_->dressUp.upButtons->OnNextButtonClick();
      engine_.RunUntil([&] { return On(game::ScreenNames::DressUp); }, 30);
    }
    return engine_.RunUntil([&] { return OnDressUp(); }, 60 * 20);
  }
  /// From the dress-up screen on with Next to the photo screen; false when it did not open.
  bool NextToPhoto() {
    engine_.RunUntil([] { return false; }, 60);
    // Next pages through the dress-up categories first, then goes on to the photo screen.
    for (int i = 0; i < 40 && !On(game::ScreenNames::ScreenShot); ++i) {
      scene_->dressUp.upButtons->OnNextButtonClick();
      engine_.RunUntil([&] { return On(game::ScreenNames::ScreenShot); }, 8);
    }
    return On(game::ScreenNames::ScreenShot);
  }
  bool BackToMenu() {
    engine::Task<void> menu = scene_->root->OpenMainMenu(game::SreenSwitchAllowAction::Nothing);
    return engine_.RunUntil([&] { return menu.IsCompleted(); }, 60 * 5);
  }
  bool On(game::ScreenNames screen) const {
    game::GameScreen* current = scene_->screens->CurrentScreen();
    return current != nullptr && current->screenName == screen;
  }
  bool OnCare() const { return On(game::ScreenNames::SkinCare) && !scene_->root->IsMainDollAlreadyLoaded(); }
  bool OnDressUp() const { return On(game::ScreenNames::DressUp) && !scene_->root->IsMainDollAlreadyLoaded(); }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return game_.Engine(); }

 private:
  bench::OfflineGame game_;
  engine::Engine& engine_ = game_.Engine();
  game::GameScene* scene_ = &game_.Scene();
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
    ->MinTime(bench::MinTime(3.0));

void BM_DressUpFrame1080x1920(benchmark::State& state) {
  DressUpScene game(1080, 1920);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.Open()) return state.SkipWithError("the dress-up screen did not open");
  game.Engine().RunUntil([] { return false; }, 180);  // the row's slide-in has ended
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_DressUpFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

// The photo screen after the dress-up screen's Next, once its celebration has settled.
void BM_PhotoFrame1080x1920(benchmark::State& state) {
  DressUpScene game(1080, 1920);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.Open()) return state.SkipWithError("the dress-up screen did not open");
  if (!game.NextToPhoto()) return state.SkipWithError("the photo screen did not open");
  game.Engine().RunUntil([] { return false; }, 60 * 4);
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_PhotoFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

void BM_MainMenuFrame1080x1920(benchmark::State& state) {
  DressUpScene game(1080, 1920);
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_MainMenuFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

}  // namespace

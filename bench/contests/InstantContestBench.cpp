// The instant contest:
//
// - the offline contest's bots voting on five dolls and the ranking of the result (sort, places, stars),
//   as the result chain runs it; goal under 0.1 ms;
// - one frame (update and render, 1080 x 1920) of the podium with one doll walking the show, and of the
//   podium with the result table's three pedestal previews shown over it, beside one frame of the main
//   menu in the same run, on the generated sample content (built-in bundles, already on the device).

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"

#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "bench/support/SceneLaunch.h"
#include "contests/instant/InstaContestOfflineManager.h"
#include "contests/instant/PodiumController.h"
#include "contests/instant/ResultTablePopUp.h"
#include "engine/runtime/Engine.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "scene/GameScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds one contestant whose doll wears a default slot state in each listed category, so the
// entries differ in which categories are filled and not in the items chosen. insert_or_assign
// keeps one slot per category, so a category listed twice would still fill just one.
game::InstaContestantsDoll Entry(int id, std::initializer_list<game::Category> worn, bool me) {
  game::InstaContestantsDoll e;
  e.DollData = game::DollData("doll" + std::to_string(id));
  for (game::Category c : worn)
    e.DollData.DollState().DollItems().insert_or_assign(c, game::SkeletonSlotState());
  e.ParticipantId = id;
  e.IsMe = me;
  return e;
}

void BM_OfflineVotingAndRankingOfFiveDolls(benchmark::State& state) {
  using C = game::Category;
  game::InstaContestParticipantDolls table;
  table.ContestantsDolls = {
      Entry(0, {C::dress, C::hair, C::eye, C::shoes, C::glasses, C::socks}, true),
      Entry(1, {C::dress, C::hair}, false), Entry(2, {C::top, C::skirt, C::hair, C::eye, C::shoes}, false),
      Entry(3, {C::dress, C::hair, C::eye, C::shoes, C::socks, C::glasses, C::top}, false),
      Entry(4, {C::pants, C::top}, false)};
  // The fixed seed gives each run of the program the same starting sequence. The generator lives
  // outside the loop, so it is not seeded again for each round.
  engine::RandomGenerator random(7);
  for (auto _ : state) {
    // Each iteration ranks a fresh copy, so the sort starts from the same unranked order every
    // time. The copy is inside the timed loop and counts towards the result.
    game::InstaContestParticipantDolls round = table;
    game::InstaContestOfflineManager::RankResult(round, random);
    benchmark::DoNotOptimize(round.ContestantsDolls.data());
  }
}
// Reported in microseconds, so the goal of 0.1 ms reads as 100 here.
BENCHMARK(BM_OfflineVotingAndRankingOfFiveDolls)->Unit(benchmark::kMicrosecond);

// Starts the offline game and brings it to the state a frame benchmark needs. Failures in the
// constructor are kept as text, so callers check Error() before anything else: the other steps
// take dolls from dolls_ and need at least one.
class PodiumScene {
 public:
  PodiumScene() : game_({.name = "podium-bench", .width = 1080, .height = 1920}) {
    if (!game_.ReachMainMenu()) {
      error_ = "the game did not reach its main menu";
      return;
    }
    game_.SettleCarousel();
    for (const std::string& name : scene_->startDolls) dolls_.emplace_back(name);
    if (dolls_.empty()) error_ = "no built-in dolls";
  }

  /// Opens the podium and starts an online show of one doll, which walks, stays and walks again.
  bool WalkOneDoll() {
    game::AdditionalGameSceneSettings settings(game::GameMode::InstaContestVote);
    settings.StartScreen = game::ScreenNames::Podium;
    engine::Task<void> open = scene_->root->OpenGame(nullptr, settings);
    // A finished task is not enough, the podium must also be the current screen. The limit turns a
    // podium that never opens into a false result instead of an endless wait.
    if (!engine_.RunUntil([&] { return open.IsCompleted() && OnPodium(); }, 60 * 20)) return false;
    game::PodiumDollsDirector* director = scene_->podium.controller->Director();
    if (director == nullptr) return false;
    bool walking = false;
    director->ChangedState.AddListener([&walking](game::PodiumWalkDollState s) {
      if (s == game::PodiumWalkDollState::Walk) walking = true;
    });
    // The listener is added before the show begins, so a walk state raised during this very call
    // is noticed too.
    director->BeginShow(game::InstaContestMode::Online, {dolls_.front()});
    return engine_.RunUntil([&] { return walking; }, 60 * 20);
  }
  /// Shows the result table over the podium with its three pedestals' live dolls built.
  bool ShowResultPreviews() {
    // The cast gives null both when no pop-up came back and when it is of another type, so one
    // check covers both.
    auto* table =
        dynamic_cast<game::ResultTablePopUp*>(scene_->popUps->OnCallPopUp(game::PopUpName::ICResultTable));
    if (table == nullptr) return false;
    for (std::size_t i = 0; i < table->pedestals.size(); ++i) {
      game::InstaContestantsDoll entry;
      // The dolls repeat when there are fewer of them than pedestals: with two dolls, three
      // pedestals get dolls 0, 1 and 0. An empty dolls_ would divide by zero.
      entry.DollData = dolls_[i % dolls_.size()];
      entry.Position = static_cast<int>(i);
      table->pedestals[i]->Init(entry);
    }
    // One pedestal still loading keeps the wait going, so the measured frames do not include a
    // preview that is only partly built.
    return engine_.RunUntil(
        [&] {
          for (const auto& pedestal : table->pedestals) {
            if (pedestal->dollPreviewAndSpine->LoadingStatus !=
                game::DollPreviewImageAndSpineLoadingStatus::ImageAndSpine)
              return false;
          }
          return true;
        },
        60 * 20);
  }
  // The current screen may be null, hence the first test. The main doll must also be gone, so the
  // menu's doll does not count towards the podium's frames.
  bool OnPodium() const {
    game::GameScreen* current = scene_->screens->CurrentScreen();
    return current != nullptr && current->screenName == game::ScreenNames::Podium &&
           !scene_->root->IsMainDollAlreadyLoaded();
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return game_.Engine(); }

 private:
  // Must stay the first member: engine_ and scene_ are initialised from it, in order of
  // declaration, and it is destroyed after the rest.
  bench::OfflineGame game_;
  engine::Engine& engine_ = game_.Engine();
  game::GameScene* scene_ = &game_.Scene();
  std::vector<game::DollData> dolls_;
  std::string error_;
};

void BM_PodiumFrameOneDollWalking1080x1920(benchmark::State& state) {
  PodiumScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.WalkOneDoll()) return state.SkipWithError("the podium show did not start");
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_PodiumFrameOneDollWalking1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(3.0));

void BM_PodiumFrameWithResultPreviews1080x1920(benchmark::State& state) {
  PodiumScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.WalkOneDoll()) return state.SkipWithError("the podium show did not start");
  // Comes after WalkOneDoll, which opens the podium the table is shown over.
  if (!game.ShowResultPreviews()) return state.SkipWithError("the result table's previews did not build");
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_PodiumFrameWithResultPreviews1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinTime(3.0));

// Uses the same scene class, and so the same size and start-up, as the podium benchmarks, which
// leaves the screen shown as the difference between the figures.
void BM_MainMenuFrame1080x1920(benchmark::State& state) {
  PodiumScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_MainMenuFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(3.0));

}  // namespace

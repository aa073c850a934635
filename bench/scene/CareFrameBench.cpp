// The care screen in the game's scene on the generated sample content: one frame (update and render,
// 1080 x 1920) of a skin care game while a finger drags the first tool of the table over the doll's
// face, beside one frame of the main menu in the same run.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/FrameFigures.h"

#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "bench/support/SceneLaunch.h"
#include "care/CareTable.h"
#include "care/SkinCareController.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CareScene {
 public:
  CareScene() : game_({.name = "care-bench", .width = 1080, .height = 1920}) {
    if (!game_.ReachMainMenu()) {
      error_ = "the game did not reach its main menu";
      return;
    }
    if (!game_.SettleCarousel()) error_ = "no doll in front of the carousel";
    dollName_ = game_.FrontDoll();
  }

  /// Opens the front doll's game on a skin care game and picks up the table's first tool.
  bool OpenAndPickUp() {
    game::SkinCareController& care = *scene_->skinCare;
    for (uint64_t seed = 1; seed < 500; ++seed) {
      engine::Random::InitState(seed);
      if (care.PickAvailableCareType() != game::CareType::Skin) continue;
      engine::Random::InitState(seed);
      break;
    }
    scene_->root->OpenGame(std::make_shared<game::DollData>(dollName_), std::nullopt).Forget();
    if (!engine_.RunUntil([&] {
          game::GameScreen* current = scene_->screens->CurrentScreen();
          return care.IsInitialize() && current != nullptr && current->screenName == game::ScreenNames::SkinCare;
        }, 60 * 20)) {
      return false;
    }
    engine_.RunUntil([] { return false; }, 60);
    auto& slots = static_cast<game::CreatedSlotsList&>(care.ToolsControllerOf()->CreatedSlotsList());
    if (slots.Slots().empty() || !slots.Slots().front().second) return false;
    const engine::Vec3 icon = slots.Slots().front().second->setOfTools.toolOnTable->transform().position();
    camera_ = scene_->screens->GetCamera(game::ScreenNames::SkinCare);
    const engine::Vec3 s = camera_->WorldToScreenPoint(icon);
    finger_ = {s.x, s.y};
    engine_.events().PointerDown(finger_);
    engine_.Tick(kFrame);
    // Up from the table onto the face.
    for (int i = 0; i < 30; ++i) {
      finger_.y -= 25;
      engine_.events().PointerMove(finger_);
      engine_.Tick(kFrame);
    }
    return true;
  }
  /// One frame with the finger moved a little, back and forth across the face.
  void DragFrame() {
    finger_.x += step_;
    if (finger_.x > 900 || finger_.x < 180) step_ = -step_;
    engine_.events().PointerMove(finger_);
    engine_.Tick(kFrame);
  }
  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return game_.Engine(); }

 private:
  bench::OfflineGame game_;
  engine::Engine& engine_ = game_.Engine();
  game::GameScene* scene_ = &game_.Scene();
  std::string error_;
  std::string dollName_;
  engine::Camera* camera_ = nullptr;
  engine::Vec2 finger_{};
  float step_ = 12;
};

void BM_CareDragFrame1080x1920(benchmark::State& state) {
  CareScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  if (!game.OpenAndPickUp()) return state.SkipWithError("the care game did not open");
  bench::MeasureFrames(state, game.Engine(), [&] { game.DragFrame(); });
}
BENCHMARK(BM_CareDragFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

void BM_CareBenchMainMenuFrame1080x1920(benchmark::State& state) {
  CareScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  bench::MeasureFrames(state, game.Engine());
}
BENCHMARK(BM_CareBenchMainMenuFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));

}  // namespace

// The care screen in the game's scene on the generated sample content: one frame (update and render,
// 1080 x 1920) of a skin care game while a finger drags the first tool of the table over the doll's
// face, beside one frame of the main menu in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "care/CareTable.h"
#include "care/SkinCareController.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "foundation/GameScreen.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ScreenController.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

class CareScene {
 public:
  CareScene()
      : root_(fs::temp_directory_path() / ("care-bench-" + std::to_string(::getpid()))),
        engine_(engine::EngineOptions{.width = 1080, .height = 1920, .render = true, .silentAudio = true}) {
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
    engine_.RunUntil([&] { return glide.isStartNow(); }, 60 * 10);
    engine_.RunUntil([&] { return !glide.isStartNow(); }, 60 * 20);
    game::IDollInMainMenu* front = scene_->mainMenu->dollsStateController()->createdDollsController().MainDoll();
    if (front == nullptr) error_ = "no doll in front of the carousel";
    if (front != nullptr) dollName_ = front->uniqueName();
  }
  ~CareScene() {
    scene_.reset();
    game::ResetGameProcessStateForTests();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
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
  engine::Engine& Engine() { return engine_; }

 private:
  fs::path root_;
  engine::SystemClock clock_;
  game::GameSceneOptions options_;
  engine::Engine engine_;
  std::unique_ptr<game::GameScene> scene_;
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
  for (auto _ : state) game.DragFrame();
}
BENCHMARK(BM_CareDragFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CareBenchMainMenuFrame1080x1920(benchmark::State& state) {
  CareScene game;
  if (!game.Error().empty()) return state.SkipWithError(game.Error().c_str());
  for (auto _ : state) game.Engine().Tick(kFrame);
}
BENCHMARK(BM_CareBenchMainMenuFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

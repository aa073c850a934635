/*
 * Prepares a device folder on disk, builds a game scene on it and steps the engine until the menu
 * can be measured. The preferences are written before the scene is built, so the start-up finds
 * them in place. ReachMainMenu comes before SettleCarousel, which relies on the main menu being
 * there.
 */
#include "bench/support/SceneLaunch.h"

#include <unistd.h>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "foundation/localization/LocalizationManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"

namespace bench {

namespace fs = std::filesystem;

// Goes through the game's own data manager instead of writing keys by hand. The preferences path
// is derived from the folder just as the scene's options derive it, so both use the same file.
void AnswerPrivacyQuestion(const fs::path& device, bool clear) {
  if (clear) fs::remove_all(device);
  engine::SystemClock clock;
  const engine::AppPaths paths = engine::AppPaths::FromDataRoot(device.string());
  engine::Preferences prefs(paths.preferencesFile, clock);
  game::RemoteItemsBackup backup;
  game::GameDataManager data(prefs, paths.persistentData, backup, clock);
  data.SaveUserAge(15);
  data.OnAcceptPrivacyPolicyClick();
}

bool MainMenuInteractive(game::GameScene& scene) {
  // The order of the tests matters: each pointer is checked before the next term follows it.
  return scene.root != nullptr && scene.root->RunStartupState().finished && scene.mainMenu != nullptr &&
         scene.mainMenu->dollsStateController() != nullptr &&
         !scene.mainMenu->moveMoveCoroutineController->isStartNow();
}

OfflineGame::OfflineGame(const Settings& settings)
    : root_(fs::temp_directory_path() / (settings.name + "-" + std::to_string(::getpid()))),
      engine_(engine::EngineOptions{
          .width = settings.width, .height = settings.height, .render = true, .silentAudio = true}) {
  // Clears what an earlier process with the same name and id may have left.
  fs::remove_all(root_);
  engine::PlatformLog::SetStderrLevel(engine::LogLevel::Error);
  game::LocalizationManager::SetSystemLanguage(game::SystemLanguage::English);
  game::ResetGameProcessStateForTests();
  options_.paths = engine::AppPaths::FromDataRoot(root_.string());
  options_.apiUrl = "http://127.0.0.1:9";
  options_.sampleContentDir = DOLLSALON_SAMPLE_CONTENT;
  if (settings.ownPicturesFolder) options_.picturesFolder = (root_ / "Pictures").string();
  AnswerPrivacyQuestion(root_, false);
  if (settings.earlierRun) {
    engine::Preferences prefs(options_.paths.preferencesFile, clock_);
    settings.earlierRun(prefs);
    (void)prefs.Save();
  }
  scene_ = game::BuildGameScene(engine_, options_);
}

OfflineGame::~OfflineGame() {
  // Released by hand so that the reset and the folder's removal below happen with no scene alive;
  // as a member it would outlast this body.
  scene_.reset();
  game::ResetGameProcessStateForTests();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

bool OfflineGame::ReachMainMenu() {
  return engine_.RunUntil([&] { return scene_->root->RunStartupState().finished; }, 60 * 60);
}

bool OfflineGame::SettleCarousel() {
  game::MoveMoveCoroutineController& glide = *scene_->mainMenu->moveMoveCoroutineController;
  // The carousel's start roll, then its rest.
  engine_.RunUntil([&] { return glide.isStartNow(); }, 60 * 10);
  engine_.RunUntil([&] { return !glide.isStartNow(); }, 60 * 20);
  game::IDollInMainMenu* front =
      scene_->mainMenu->dollsStateController()->createdDollsController().MainDoll();
  if (front == nullptr) return false;
  frontDoll_ = front->uniqueName();
  return true;
}

}  // namespace bench

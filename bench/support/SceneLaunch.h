#pragma once
// The game's scene set up for a benchmark, as every scene benchmark starts it:
//
// - OfflineGame: on the built-in sample content (already on the device), a fresh device folder of its
//   own, the game server unreachable, the privacy question answered, logs below errors silenced;
// - LoopbackContent: the sample content generated once per process and served by the game-server double
//   on loopback, for launches that download their configs and bundles as a device does;
// - the conditions the launches wait for.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "scene/GameScene.h"

namespace gameserver {
class GameServerDouble;
}

namespace bench {

/// Preferences in the device folder that hold an earlier answer to the privacy question (age 15), so no
/// pop-up holds the start. `clear` empties the folder first.
void AnswerPrivacyQuestion(const std::filesystem::path& device, bool clear);

/// The start-up chain has ended, the carousel is there and its start roll has stopped.
bool MainMenuInteractive(game::GameScene& scene);

class OfflineGame {
 public:
  struct Settings {
    /// Names the device folder (with the process id) in the temporary folder.
    std::string name;
    int width = 1080;
    int height = 1920;
    /// Photos go to a "Pictures" folder inside the device folder (else the desktop's own).
    bool ownPicturesFolder = false;
    /// What an earlier run left in the preferences beside the privacy answer, stored before the scene
    /// is built.
    std::function<void(engine::Preferences&)> earlierRun;
  };
  explicit OfflineGame(const Settings& settings);
  ~OfflineGame();
  OfflineGame(const OfflineGame&) = delete;
  OfflineGame& operator=(const OfflineGame&) = delete;

  /// Frames until the start-up chain has ended (at most a minute of them); false otherwise.
  bool ReachMainMenu();
  /// Then frames through the carousel's start roll to its rest; false when no doll stands in front.
  bool SettleCarousel();
  /// The doll in front of the carousel once it has settled.
  const std::string& FrontDoll() const { return frontDoll_; }

  engine::Engine& Engine() { return engine_; }
  game::GameScene& Scene() { return *scene_; }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  engine::SystemClock clock_;
  game::GameSceneOptions options_;
  engine::Engine engine_;
  std::unique_ptr<game::GameScene> scene_;
  std::string frontDoll_;
};

/// The sample content served on loopback: generated once, served while the process lives.
class LoopbackContent {
 public:
  static LoopbackContent& Get();
  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Root() const { return root_; }
  /// Scene options for a device folder that downloads from the double.
  game::GameSceneOptions Options(const std::filesystem::path& device) const;

 private:
  LoopbackContent();
  ~LoopbackContent();

  std::filesystem::path root_;
  std::string out_;
  std::unique_ptr<gameserver::GameServerDouble> server_;
  std::string error_;
};

}  // namespace bench

#pragma once
// The game's one scene: the main-menu screen with its camera, canvas and pop-up holder, the screen
// switcher, the pop-up manager with its templates, the logo, and the long-lived managers the
// application root holds, all wired to the device's folders and the server addresses.
//
// Parts of the game that are not written yet leave their place in the scene empty; the assembly says
// which in the log, and the start-up goes on without them.

#include <memory>

#include "engine/assets/BundleDownloadCache.h"
#include "engine/assets/ComponentRegistry.h"
#include <string>
#include <vector>

#include "app/prefs/GameDataManager.h"
#include "app/root/ApplicationName.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/net/IHttpTransport.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "foundation/Platform.h"
#include "foundation/PreferenceReader.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace game {

class AudioManager;
class CompanyLogo;
class GameController;
class GameScreen;
class GManager;
class PopUpHolder;
class PopUpManager;
class ScreenController;
namespace Saves {
class SaveManager;
}

struct GameSceneOptions {
  /// The device's folders (persistent data, cache, built-in content, preferences file).
  engine::AppPaths paths;
  /// Main config address; empty: no remote config.
  std::string configUrl;
  /// Base address of the content bundles.
  std::string contentUrl;
  /// Game server base address; empty: no game server (its calls fail at once and the game goes on).
  std::string apiUrl;
  ApplicationName edition = ApplicationName::Pomeli;
  PlatformEnum store = PlatformEnum::PlayMarket;
  std::string packageId = "com.dollsalon.game";
  std::string version = "1.0";
};

/// What the assembly made: the scene's parts (owned by the scene) and the services kept beside it
/// (owned here). Keep it alive as long as the engine runs the scene.
class GameScene {
 public:
  explicit GameScene(const GameSceneOptions& options);
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  /// The places left empty, one line each (also written to the log).
  const std::vector<std::string>& EmptySlots() const { return emptySlots_; }
  void NoteEmpty(std::string slot);

  engine::Preferences& Preferences() { return prefs_; }
  GameDataManager& GameData() { return gameData_; }

  GManager* root = nullptr;
  ScreenController* screens = nullptr;
  GameScreen* mainMenuScreen = nullptr;
  engine::Camera* mainMenuCamera = nullptr;
  PopUpManager* popUps = nullptr;
  PopUpHolder* mainMenuPopUps = nullptr;
  AudioManager* audio = nullptr;
  CompanyLogo* logo = nullptr;
  GameController* gameController = nullptr;
  Saves::SaveManager* saves = nullptr;

 private:
  engine::SystemClock clock_;
  engine::Preferences prefs_;
  EnginePreferenceReader prefsReader_;
  RemoteItemsBackup backup_;
  GameDataManager gameData_;
  std::unique_ptr<engine::IHttpTransport> ownTransport_;
  /// Component types downloaded templates may use, and the versions of downloaded bundles on disk.
  engine::ComponentRegistry components_;
  std::unique_ptr<engine::BundleDownloadCache> bundleCache_;
  std::vector<std::string> emptySlots_;

  friend std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);
};

/// Builds the game's scene into the engine's scene and configures the server client, the download
/// client and the remote identity. Uses the engine's HTTP transport, or makes one when it has none.
std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);

}  // namespace game

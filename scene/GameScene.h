#pragma once
// The game's one scene: the main-menu screen with its camera, canvas, pop-up holder and the main menu
// with its doll carousel, the screen switcher, the pop-up manager, the logo, the localization and the
// audio with the game's files, the start-up downloads, and the long-lived managers the application root
// holds, all wired to the device's folders and the server and content addresses.
//
// Parts of the game that are not written yet leave their place in the scene empty; the assembly says
// which in the log, and the start-up goes on without them.

#include <memory>
#include <string>
#include <vector>

#include "content/web/WebAssetContentWeb.h"
#include "engine/assets/BundleDownloadCache.h"
#include "engine/assets/ComponentRegistry.h"

#include "app/prefs/GameDataManager.h"
#include "app/root/ApplicationName.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/net/IHttpTransport.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/platform/Platform.h"
#include "foundation/platform/PreferenceReader.h"
#include "foundation/platform/SafeUrlOpener.h"
#include "scene/ContestAssembly.h"
#include "scene/CopyLookAssembly.h"
#include "scene/DatingAssembly.h"
#include "scene/DressUpAssembly.h"
#include "scene/GalleryAssembly.h"
#include "scene/InstantContestAssembly.h"
#include "scene/InstantContestClouds.h"
#include "scene/MenuButtons.h"
#include "scene/MenuViewModes.h"
#include "scene/PhotoScreen.h"
#include "scene/PodiumScreen.h"
#include "scene/PopUpTemplates.h"
#include "scene/ProgressAssembly.h"
#include "scene/ProgressPopUps.h"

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
class DownloadManager;
class GroupProgress;
class IMainMenuDollLoader;
class LoadingViewLabel;
class LocalizationManager;
class RootGameOpener;
class MainMenuController;
class MainMenuDollName;
class MainMenuStartupAdapter;
class StartupDownloadsComponent;
class PopUpHolder;
class PopUpManager;
class PreferencesKeeping;
class ScreenController;
class SceneServices;
class SkinCareController;
namespace Saves {
class SaveManager;
}

/// Shown on the screen when the game's data folder cannot be written.
inline constexpr const char* kProgressNotKeptMessage = "Progress will not be kept on this device";
inline constexpr float kProgressNotKeptSeconds = 10.0f;

struct GameSceneOptions {
  /// The device's folders (persistent data, cache, built-in content, preferences file).
  engine::AppPaths paths;
  /// Main config address; empty: the sample content's config file (see sampleContentDir).
  std::string configUrl;
  /// Base address of the content bundles; empty: the sample content's bundle folder.
  std::string contentUrl;
  /// The generated sample content (the content generator's output folder). Its host/ folder stands in
  /// for the content host when the addresses above are empty, its streaming/ folder is the built-in
  /// bundles and its game/ folder the translations, fonts and sounds. Empty: the built-in folder of
  /// `paths` holds the built-in bundles and the game's files (game/), and the addresses must be given.
  std::string sampleContentDir;
  /// Game server base address; empty: no game server (its calls fail at once and the game goes on).
  std::string apiUrl;
  ApplicationName edition = ApplicationName::Pomeli;
  PlatformEnum store = PlatformEnum::PlayMarket;
  /// The privacy-policy and terms-of-use pages the pop-ups' links open; empty: a tap on a link only logs.
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;
  /// What opens an address in the system's browser; null: the desktop's handler.
  engine::IUrlOpener* urlOpener = nullptr;
  std::string packageId = "com.dollsalon.game";
  /// The platform services (tracker, analytics, consent, notifications, ads, offers, rate-us); off only
  /// to measure what they cost.
  bool platformServices = true;
  std::string version = "1.0";
  /// Where the photos the player keeps are copied; empty: the desktop's pictures folder (XDG).
  std::string picturesFolder;
  /// The display's density in dots per inch; a headless run has no display and counts one point a pixel.
  float screenDpi = 160;
  /// The device's clock and time zone; null: the system's. Borrowed: it outlives the scene.
  const engine::IClock* clock = nullptr;
};

/// What the assembly made: the scene's parts (owned by the scene) and the services kept beside it
/// (owned here). Keep it alive as long as the engine runs the scene.
class GameScene {
 public:
  explicit GameScene(const GameSceneOptions& options);
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  /// What the toast view shows, and for how long.
  const ToastBoard& Toasts() const { return toastBoard_; }
  /// The places left empty, one line each (also written to the log).
  const std::vector<std::string>& EmptySlots() const { return emptySlots_; }
  void NoteEmpty(std::string slot);

  engine::Preferences& Preferences() { return prefs_; }
  /// The application is closing: writes what the preferences hold that is not on disk yet (a phone
  /// does this itself when the game leaves the screen). A failed write is logged.
  void OnApplicationQuit();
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
  /// The dress-up screen with the top buttons and the screen sequence of the game modes.
  DressUpScreenParts dressUp;
  /// The care screen's controller.
  SkinCareController* skinCare = nullptr;
  Saves::SaveManager* saves = nullptr;
  LocalizationManager* localization = nullptr;
  MainMenuController* mainMenu = nullptr;
  MainMenuDollName* dollNameTitle = nullptr;
  MenuButtonsParts menuButtons;
  /// The star progression: its controllers, overlays and the menu's bars.
  ProgressParts progression;
  DailyTasksParts dailyTasks;
  WeeklyContestParts weeklyContest;
  WeeklyContestPopUps weeklyContestPopUps;
  CopyLookParts copyLook;
  InstantContestParts instantContest;
  PodiumScreenParts podium;
  InstantContestClouds instantContestClouds;
  /// What chooses the menu's view mode; the dating challenge sets its `datingStatus`.
  MenuViewModeStatus* menuViewModes = nullptr;
  DatingParts dating;
  LoadingViewLabel* loadingView = nullptr;
  StartupDownloadsComponent* downloads = nullptr;
  /// The pop-up templates the pop-up manager copies from.
  PopUpTemplateSet popUpTemplates;
  GalleryPopUps gallery;
  PhotoScreenParts photo;
  /// The addresses the download chain starts from.
  std::string mainConfigUrl;
  std::string bundleBaseUrl;
  /// The dolls built into the application that the menu shows first.
  std::vector<std::string> startDolls;

 private:
  /// The options' clock, or the system's.
  class DeviceClock final : public engine::IClock {
   public:
    explicit DeviceClock(const engine::IClock* given) : clock_(given != nullptr ? *given : system_) {}
    engine::DateTime UtcNow() const override { return clock_.UtcNow(); }
    engine::TimeSpan UtcOffset() const override { return clock_.UtcOffset(); }
    engine::TimeSpan UtcOffsetAt(engine::DateTime utc) const override { return clock_.UtcOffsetAt(utc); }

   private:
    engine::SystemClock system_;
    const engine::IClock& clock_;
  };
  DeviceClock clock_;
  engine::Preferences prefs_;
  EnginePreferenceReader prefsReader_;
  RemoteItemsBackup backup_;
  GameDataManager gameData_;
  /// Writes what the game flushes at the end of each frame, away from it; gone before the store.
  std::unique_ptr<PreferencesKeeping> preferencesKeeping_;
  std::unique_ptr<engine::IHttpTransport> ownTransport_;
  std::unique_ptr<engine::IUrlOpener> ownUrlOpener_;
  /// Lets through web and store addresses only.
  std::unique_ptr<SafeUrlOpener> urlOpener_;
  // The desktop's answers to the device-support calls: the game shows the toasts itself.
  ToastBoard toastBoard_;
  std::unique_ptr<DesktopDeviceSupport> deviceSupport_;
  /// Component types downloaded templates may use, and the versions of downloaded bundles on disk.
  engine::ComponentRegistry components_;
  std::unique_ptr<engine::BundleDownloadCache> bundleCache_;
  WebAssetContentWeb contentWeb_;
  std::unique_ptr<IMainMenuDollLoader> menuDollLoader_;
  std::unique_ptr<MenuViewModeStatus> menuViewModes_;
  std::unique_ptr<DownloadManager> downloadManager_;
  std::unique_ptr<RootGameOpener> gameOpener_;
  std::unique_ptr<MainMenuStartupAdapter> menuStartup_;
  std::unique_ptr<SceneServices> services_;
  GroupProgress* progress_ = nullptr;
  int busPollSystem_ = -1;
  engine::Engine* engine_ = nullptr;
  std::vector<std::string> emptySlots_;

  friend std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);
};

/// Builds the game's scene into the engine's scene and configures the server client, the download
/// client, the content loaders and the remote identity. Uses the engine's HTTP transport, or makes one
/// when it has none. Registers the frame system that delivers the bus's waiting raises (removed when
/// the returned object goes).
std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);

/// Forgets what a run of the game left in the process: the bus, the singletons, the configured
/// services and the built-in resources. For tests and benchmarks that launch the game several times in
/// one process; call it with no game scene alive.
void ResetGameProcessStateForTests();

}  // namespace game

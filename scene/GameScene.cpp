/*
 * Assembles the running game in one pass. BuildGameScene clears leftovers, configures the
 * process-wide clients and paths, then creates the scene's objects and links them through
 * GameScene, which owns the services and keeps pointers to the components. The order of steps
 * matters: shared settings come before their users, sound and languages before the views, and the
 * application root is woken last. Missing content is recorded through NoteEmpty and the build goes
 * on. Services, callbacks and static classes hold pointers into the GameScene, so it must outlive
 * their use.
 */
#include "scene/GameScene.h"
#include "scene/ProgressSaving.h"

#include "engine/assets/EngineComponents.h"

#include <filesystem>
#include <optional>

#include "app/root/CompanyLogo.h"
#include "app/root/GManager.h"
#include "app/root/GameController.h"
#include "app/saves/SaveManager.h"
#include "care/CareComponents.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "content/configs/AbstractTextLoader.h"
#include "content/loaders/DownloadManager.h"
#include "contests/dating/DailyChallengeManager.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "contests/weekly/ContestManager.h"
#include "dressup/DressUpPanelComponents.h"
#include "dressup/input/SenderEventsDragHandler.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Uri.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/platform/StaleTemporaries.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/GroupProgress.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/layout/Screen.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Resources.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"
#include "menu/DollInMainMenu.h"
#include "menu/MainMenuController.h"
#include "menu/MainMenuViewRoot.h"
#include "menu/PointerClickHandler.h"
#include "menu/photo/ScreenShotRenderController.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"
#include "net/SafeLocalPathStorage.h"
#include "net/WebAssetLoader.h"
#include "scene/CareScreenAssembly.h"
#include "scene/DatingAssembly.h"
#include "scene/DressUpAssembly.h"
#include "scene/DressUpPanelAssembly.h"
#include "scene/GalleryAssembly.h"
#include "scene/GameFiles.h"
#include "scene/GameOpener.h"
#include "scene/LoadingView.h"
#include "scene/Logo.h"
#include "scene/MainMenuAssembly.h"
#include "scene/PodiumScreen.h"
#include "scene/PopUpTemplates.h"
#include "scene/ProgressAssembly.h"
#include "scene/ProgressPopUps.h"
#include "scene/ServicesAssembly.h"
#include "scene/StartupAdapters.h"

namespace game {
namespace {

// The switch has no default, so a compiler can warn when a new store is left out. The return after
// it answers for a value outside the enumeration.
const char* StoreName(PlatformEnum store) {
  switch (store) {
    case PlatformEnum::Amazon:
      return "Amazon";
    case PlatformEnum::IOS:
      return "IOS";
    case PlatformEnum::PlayMarket:
      return "PlayMarket";
  }
  return "PlayMarket";
}

// Follows the same pattern as StoreName. The text goes into the remote identity's configuration,
// so an edition added to the enumeration needs its own case or it would report the fallback's
// name.
const char* EditionName(ApplicationName edition) {
  switch (edition) {
    case ApplicationName::Pomeli:
      return "Pomeli";
    case ApplicationName::Dastel:
      return "Dastel";
    case ApplicationName::Glimmer:
      return "Glimmer";
    case ApplicationName::Brakken:
      return "Brakken";
    case ApplicationName::Tolvek:
      return "Tolvek";
    case ApplicationName::Wendril:
      return "Wendril";
    case ApplicationName::Ombrel:
      return "Ombrel";
    case ApplicationName::Vantor:
      return "Vantor";
  }
  return "Pomeli";
}

std::string FileUrl(const std::string& path) {
  return "file://" + std::filesystem::absolute(path).lexically_normal().string();
}

// The dolls whose main-menu bundle is built into the application where the content loader looks for
// it, in the order the content lists them.
std::vector<std::string> BuiltInDolls(const std::string& sampleContentDir) {
  std::vector<std::string> names;
  // Running without sample content is a normal case and gives no warning, unlike an index that is
  // missing or malformed.
  if (sampleContentDir.empty()) return names;
  std::optional<std::string> text = engine::Files::ReadAllText(engine::Files::Combine(sampleContentDir, "content.json"));
  // An unreadable file and a failed parse both end as an empty optional, so the single test below
  // covers them together with an index of the wrong shape.
  std::optional<engine::Json> index = text ? engine::ParseJson(*text) : std::nullopt;
  if (!index || !index->is_object() || !index->contains("dolls") || !(*index)["dolls"].is_array()) {
    engine::PlatformLog::Warning("scene: the sample content has no doll index; the menu starts without built-in dolls");
    return names;
  }
  for (const engine::Json& name : (*index)["dolls"]) {
    if (!name.is_string()) continue;
    // A doll listed as "anna" is looked for as "annamainmenu" plus the bundle extension. If that
    // file is absent she is left out without a message. The path comes from the path storage,
    // which BuildGameScene sets up before it calls this.
    const std::string file = std::string(name.get<std::string>()) + "mainmenu" +
                             std::string(AssetLoaderHelper::kBundleExtension);
    if (engine::Files::Exists(LocalPathStorage::GetStreamingAssetFolderLocation(file, "dollsmainmenu"))) {
      names.push_back(name.get<std::string>());
    }
  }
  return names;
}

}  // namespace

// Members are initialised in the order of their declaration in the class, not of this list, so
// clock_, prefs_ and backup_ have to be declared ahead of the members that are built from them.
GameScene::GameScene(const GameSceneOptions& options)
    : clock_(options.clock),
      prefs_(options.paths.preferencesFile, clock_),
      prefsReader_(prefs_),
      gameData_(prefs_, options.paths.persistentData, backup_, clock_) {}

// The engine must still exist here if a system was added to its loop; both tests let a GameScene
// that was never attached to an engine go quietly. The text loader is given null because it holds
// a pointer to contentWeb_, which is a member and ends with this object.
GameScene::~GameScene() {
  if (engine_ != nullptr && busPollSystem_ >= 0) engine_->loop().RemoveSystem(busPollSystem_);
  AbstractTextLoader::SetWeb(nullptr);
}

// A failed save is logged and does not hold up the quit.
void GameScene::OnApplicationQuit() {
  if (const engine::Status saved = prefs_.Save(); !saved) {
    engine::PlatformLog::Error("scene: the preferences were not saved at quit: " + saved.Message());
  }
}

// The message is logged before the move, since the string's content is gone afterwards.
void GameScene::NoteEmpty(std::string slot) {
  engine::PlatformLog::Warning("scene: " + slot + " is not in the game yet; its place stays empty");
  emptySlots_.push_back(std::move(slot));
}

// These classes keep state in statics, which outlive a GameScene. Without the resets, a second
// scene built in the same test process would meet what the first one left.
void ResetGameProcessStateForTests() {
  EventBus::ResetForTests();
  GManager::ResetForTests();
  Saves::SaveManager::ResetForTests();
  MarketSettings::ResetForTests();
  ResetServicesForTests();
  GameDataManagerRemote::ResetRunState();
  DownloadManager::ResetForTests();
  AssetLoaderHelper::ResetForTests();
  Resources::Clear();
  ScaleAndPosOnStartSetter::ResetForTests();
  ScreenShotRenderController::ResetForTests();
  InstaContestSwitchManagers::ResetForTests();
  DailyChallengeManager::ResetForTests();
}

// The caller receives ownership and must keep the result for as long as the scene runs.
std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options) {
  // A write killed half way leaves its temporary file beside the real one for good: gone at start.
  std::vector<std::string> unfinished = engine::RemoveStaleTemporaries(
      std::filesystem::path(options.paths.preferencesFile).parent_path().string(), false);
  // The same clean-up for the two writable folders; the paths found are collected so that each can
  // be named in the log.
  for (const std::string& folder : {options.paths.persistentData, options.paths.temporaryCache}) {
    for (std::string& left : engine::RemoveStaleTemporaries(folder)) unfinished.push_back(std::move(left));
  }
  for (const std::string& left : unfinished) engine::PlatformLog::Info("storage: removed the unfinished write " + left);
  // Constructed after the clean-up, because the constructor hands the preferences file and the
  // persistent folder to the objects that work with them.
  auto built = std::make_unique<GameScene>(options);
  GameScene& g = *built;
  engine::Scene& scene = engine.scene();

  // The server client, the download client and the remote identity share the engine's transport.
  engine::IHttpTransport* transport = engine.transport();
  // A transport the engine already has is kept, so a caller can supply its own. Otherwise the
  // engine takes ownership of a new one, and the pointer is fetched again because the unique
  // pointer was given away.
  if (transport == nullptr) {
    engine.SetTransport(std::make_unique<engine::CurlTransport>());
    transport = engine.transport();
  }
  APIWrapper::Configure({.transport = transport, .apiUrl = options.apiUrl, .packageId = options.packageId,
                         .version = options.version});
  // Both loaders configured below receive a pointer to this registry. The names given to Register
  // are the ones templates refer to, so renaming a class must not change its string.
  engine::RegisterEngineComponents(g.components_);
  // The game's own components that downloaded doll templates carry.
  g.components_.Register<DollInMainMenu>("DollInMainMenu");
  g.components_.Register<PointerClickHandlerWithDoll>("PointerClickHandlerWithDoll");
  RegisterDressUpPanelComponents(g.components_);
  RegisterCareComponents(g.components_);
  // The web loader and the bundle helper share this one cache. It is owned by GameScene because
  // both keep a plain pointer to it.
  g.bundleCache_ = std::make_unique<engine::BundleDownloadCache>(options.paths.temporaryCache + "/bundles");
  WebAssetLoader::Configure({.transport = transport,
                             .temporaryCacheFolder = options.paths.temporaryCache,
                             .bundleContext = {&scene, &g.components_, nullptr},
                             .bundleCache = g.bundleCache_.get()});
  // A copy in which just the streaming folder may be replaced by the sample's; the writable
  // folders stay those of the launch options.
  engine::AppPaths contentPaths = options.paths;
  if (!options.sampleContentDir.empty()) contentPaths.streaming = engine::Files::Combine(options.sampleContentDir, "streaming");
  g.mainConfigUrl = options.configUrl;
  g.bundleBaseUrl = options.contentUrl;
  if (!options.sampleContentDir.empty()) {
    if (g.mainConfigUrl.empty()) g.mainConfigUrl = FileUrl(options.sampleContentDir + "/host/config/main_all.json");
    if (g.bundleBaseUrl.empty()) g.bundleBaseUrl = FileUrl(options.sampleContentDir + "/host/bundles");
  }
  // Comes after the defaults above, since it takes the final bundle address.
  SafeLocalPathStorage::Init(contentPaths, options.store, g.bundleBaseUrl);
  // Files are read from the built-in content and from where the launch's own addresses point, never
  // from a file a downloaded config names.
  std::vector<std::string> localRoots = {options.sampleContentDir, contentPaths.streaming};
  for (const std::string& own : {g.mainConfigUrl, g.bundleBaseUrl}) {
    // An http address adds no local folder.
    if (auto uri = engine::Uri::Parse(own); uri && uri->IsFile()) {
      // The config address names a file, so its folder is allowed:
      // /games/host/config/main_all.json opens /games/host/config. The bundle address already
      // names a folder and is taken as it is.
      localRoots.push_back(own == g.mainConfigUrl ? std::filesystem::path(uri->LocalPath()).parent_path().string()
                                                  : uri->LocalPath());
    }
  }
  g.contentWeb_.SetLocalContentRoots(std::move(localRoots));
  UrlCacheFiles::Init(contentPaths.persistentData, contentPaths.temporaryCache);
  AssetLoaderHelper::Configure({.web = &g.contentWeb_,
                                .downloadCache = g.bundleCache_.get(),
                                .assetContext = {&scene, &g.components_, nullptr},
                                .applicationExit = {}});
  AbstractTextLoader::SetWeb(&g.contentWeb_);
  // Stored together with the system's number below, because the destructor needs both to take the
  // system out of the loop again.
  g.engine_ = &engine;
  // Raises that wait for a first subscriber are delivered at the update point of every frame.
  g.busPollSystem_ = engine.loop().AddSystem(engine::FrameStage::UpdateWaits, "event bus",
                                             [] { EventBus::PollPendingRaises(); });

  engine::DeviceInfo device = engine::DeviceInfo::ForDesktop(options.paths.persistentData);
  // The layout code reads the screen the game really draws on: its shape picks the layout of its ratio.
  if (engine.device() != nullptr) {
    // Without a graphics device, as in a run with no window, the desktop profile's own size stays
    // in force.
    device.screenWidth = engine.device()->Width();
    device.screenHeight = engine.device()->Height();
  }
  device.screenDpi = options.screenDpi;
  // Set well before the layouts are chosen near the end of the build, since that choice depends on
  // this screen's shape.
  Screen::Set(device);
  // The analytics identifiers are passed as a function and not as values: the services they come
  // from are created in the next step, so they can be asked for just when needed.
  GameDataManagerRemote::Configure({.preferences = &g.prefs_, .deviceUniqueId = device.uniqueId,
                                    .editionName = EditionName(options.edition),
                                    .storeName = StoreName(options.store),
                                    .analyticsIds = [] { return SceneServices::AnalyticsIds(); }});
  // The last callback is called later and reads g then. It answers true while there is no download
  // manager, which covers the rest of this build and also a game that has no config address.
  g.services_ = std::make_unique<SceneServices>(SceneServicesOptions{
      .enabled = options.platformServices, .store = options.store, .packageId = options.packageId, .deviceUniqueId = device.uniqueId,
      .preferences = &g.prefs_, .gameData = &g.gameData_, .clock = &g.clock_,
      .isInitialDownload = [&g] { return g.downloadManager_ == nullptr || DownloadManager::IsInitialDownload(); }});

  MarketSettings& market = scene.CreateGameObject("MarketSettings").AddComponent<MarketSettings>();
  market.currentBuildPlatform = options.store;
  engine::IUrlOpener* opener = options.urlOpener;
  // An opener from the options is borrowed, while the desktop one is owned by GameScene; either
  // way it has to outlive the wrapper made below.
  if (opener == nullptr) {
    g.ownUrlOpener_ = std::make_unique<engine::DesktopUrlOpener>();
    opener = g.ownUrlOpener_.get();
  }
  g.urlOpener_ = std::make_unique<SafeUrlOpener>(opener);
  PlatformServices platformServices;
  g.deviceSupport_ = std::make_unique<DesktopDeviceSupport>(&g.toastBoard_);
  platformServices.deviceSupport = g.deviceSupport_.get();
  platformServices.clock = &g.clock_;
  platformServices.urlOpener = opener;
  platformServices.makeNotifications = g.services_->NotificationsFactory();
  platformServices.serverAddresses = {.AssetBundleURL = g.bundleBaseUrl,
                                      .privacyPolicyUrl = options.privacyPolicyUrl,
                                      .termsOfUseUrl = options.termsOfUseUrl};
  // The support, clock and opener inside are plain pointers to objects held elsewhere, mostly by
  // GameScene. This also has to come before the GetPlatform calls further down.
  market.SetServices(std::move(platformServices));

  // The main menu: its camera, its canvas and the holder its pop-ups open under.
  engine::GameObject& menuObject = scene.CreateGameObject("MainMenu");
  g.mainMenuCamera = &scene.CreateGameObject("MainMenuCamera", &menuObject.transform()).AddComponent<engine::Camera>();
  g.mainMenuCamera->backgroundColor = engine::Color{0.98f, 0.86f, 0.91f, 1.0f};
  g.mainMenuScreen = &menuObject.AddComponent<GameScreen>();
  g.mainMenuScreen->screenName = ScreenNames::MainMenu;
  g.mainMenuScreen->cameraRender = g.mainMenuCamera;
  engine::GameObject& canvasObject = scene.CreateGameObject("MainMenuCanvas", &menuObject.transform());
  canvasObject.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
  // In this mode the canvas is drawn through a camera, so the mode and worldCamera belong
  // together.
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = g.mainMenuCamera;
  canvasObject.AddComponent<engine::CanvasScaler>();
  engine::GameObject& holderObject = scene.CreateGameObject("MainMenuPopUps", &canvasObject.transform());
  holderObject.AddComponent<engine::RectTransform>();
  g.mainMenuPopUps = &holderObject.AddComponent<PopUpHolder>();
  // Carries the same screen name as the screen above, which ties the pop-ups under this holder to
  // the main menu.
  g.mainMenuPopUps->sceneName = ScreenNames::MainMenu;
  // With sample content the folder is its "game" folder, which lies beside "streaming" and not
  // within it; otherwise it is "game" inside the streaming folder of the options.
  const std::string gameFolder = engine::Files::Combine(
      options.sampleContentDir.empty() ? options.paths.streaming : options.sampleContentDir, "game");
  // The audio and the languages come before anything that shows a text or plays a sound: a text
  // registers with the localization when it is enabled, and takes its font and words from it then.
  g.audio = &scene.CreateGameObject("AudioManager").AddComponent<AudioManager>(engine.audio(), &g.prefsReader_);
  const int clips = GameFiles::LoadSounds(gameFolder, *g.audio);
  if (clips == 0) g.NoteEmpty("the sounds and the music (no sound lists in " + gameFolder + ")");

  Languages languages = GameFiles::ReadLanguages(gameFolder);
  if (languages.languages.empty()) g.NoteEmpty("the translations (no languages in " + gameFolder + ")");
  g.localization =
      &scene.CreateGameObject("LocalizationManager").AddComponent<LocalizationManager>(std::move(languages), &g.prefsReader_);

  // Needs the path storage initialised above, as it asks it where each bundle would be.
  g.startDolls = BuiltInDolls(options.sampleContentDir);
  MainMenuParts menu = BuildMainMenu(menuObject, *g.mainMenuCamera, canvasObject, g.startDolls);
  g.mainMenu = menu.controller;
  g.dollNameTitle = menu.title;
  g.menuDollLoader_ = std::make_unique<DownloadedDollLoader>();
  g.gameOpener_ = std::make_unique<RootGameOpener>();
  g.menuViewModes_ = std::make_unique<MenuViewModeStatus>();
  g.menuViewModes = g.menuViewModes_.get();
  // The adapter is given plain pointers to the loader, the opener and the view modes, so these are
  // created first and kept in GameScene.
  g.menuStartup_ = std::make_unique<MainMenuStartupAdapter>(
      *menu.controller, MainMenuServices{.dollLoader = g.menuDollLoader_.get(), .gameOpener = g.gameOpener_.get(),
                                         .eventsStatus = g.menuViewModes, .tracker = g.services_->DollClicks()});
  g.menuButtons = BuildMenuButtons(*menu.settings, canvasObject);
  // Without a loading circle in the menu's settings no loading view is built, so users of
  // g.loadingView have to allow for null.
  if (LoadingCircle* circle = menu.settings->loadingCircle.Get()) g.loadingView = &BuildLoadingView(*circle);

  engine::GameObject& screensObject = scene.CreateGameObject("ScreenController");
  // Switched off while its component is set up, so that it wakes with both screens and the drag
  // router already in its fields.
  screensObject.SetActive(false);
  g.screens = &screensObject.AddComponent<ScreenController>();
  g.screens->screens.push_back(g.mainMenuScreen);
  g.screens->dragRouter = std::make_shared<SkinCare::SenderEventsDragHandler>();
  // An explicit pictures folder wins; the system's own is looked up just when the options leave it
  // empty.
  g.photo = BuildPhotoScreen(scene, {.photoFolder = options.paths.persistentData,
                                     .picturesFolder = options.picturesFolder.empty() ? engine::PicturesFolder::Locate()
                                                                                      : options.picturesFolder});
  g.screens->screens.push_back(g.photo.screen);
  BuildToastView(scene, g.toastBoard_);
  // Where nothing can be written the game still runs, and the player is told that it forgets.
  if (const engine::Status writable = engine::Files::CheckWritableFolder(options.paths.persistentData); !writable) {
    g.toastBoard_.Show(kProgressNotKeptMessage, kProgressNotKeptSeconds);
  }
  screensObject.SetActive(true);

  g.popUps = &scene.CreateGameObject("PopUpManager").AddComponent<PopUpManager>();
  // The holders are added before the pop-ups, so the manager knows the places they open under when
  // the first one is registered.
  g.popUps->AddHolder(*g.mainMenuPopUps);
  g.popUps->AddHolder(*g.photo.popUpHolder);
  g.services_->Place(scene, *g.popUps, *g.urlOpener_);
  // Consent comes from the services, and the platform from the market. The remote user id is a
  // function, so it is read when a pop-up asks for it and not during the build.
  g.popUpTemplates = PlaceGamePopUps(scene, *g.popUps, *g.mainMenuPopUps,
                                     {.gameData = &g.gameData_, .platform = &market.GetPlatform(),
                                      .urlOpener = g.urlOpener_.get(),
                                      .remoteUserId = [] { return GameDataManagerRemote::GetAndSaveRemoteUserID(); },
                                      .consent = g.services_->Consent()},
                                     options.version);
  g.gallery = PlaceGalleryPopUps(scene, *g.popUps);

  g.logo = &scene.CreateGameObject("CompanyLogo").AddComponent<CompanyLogo>();
  // The title's font is chosen from the loaded languages, so the localization must exist by now.
  // An empty string means success; otherwise the logo stays in use with part of its art absent.
  if (std::string logoError = AttachLogoArt(*g.logo, LogoTitleFont(g.localization->GetAllLanguages())); !logoError.empty()) {
    g.NoteEmpty("part of the logo (" + logoError + ")");
  }
  // These three calls fill the layout tables that ScaleAndPosOnStartSetter is given below, so they
  // have to run before its Init.
  FillMainMenuLayouts(*menu.settings);
  FillDressUpLayouts(menu.settings->positionsSettings);
  FillDressUpPanelLayouts(menu.settings->positionsSettings);
  // Every screen reads its layout from the one chosen for the device's screen shape.
  ScaleAndPosOnStartSetter::Init(menu.settings->positionsSettings);
  ScaleAndPosOnStartSetter::SetPositionsSetting();
  g.preferencesKeeping_ = std::make_unique<PreferencesKeeping>(engine, g.prefs_, g.gameData_);
  // Built ahead of the progress pop-ups, which receive it, and of the root, which takes its
  // controller and rewards.
  g.progression = BuildProgression(scene, g.gameData_, g.clock_, *menu.settings, gameFolder);
  PlaceProgressPopUps(scene, *g.popUps, *g.mainMenuPopUps, *menu.settings, g.progression);
  // An empty optional can be passed on here; the result tells whether there were settings to use.
  if (!g.services_->UseAttributionSettings(GameFiles::ReadAttributionSettings(gameFolder))) {
    g.NoteEmpty("the attribution keys (no settings/attribution.json in " + gameFolder + ")");
  }

  // The contest comes before the daily tasks, its own pop-ups and the copy-look part because each
  // of them is handed its manager.
  g.weeklyContest = BuildWeeklyContest(scene, {.gameData = &g.gameData_, .clock = &g.clock_,
                                               .platform = &market.GetPlatform(),
                                               .packageNameCrossPlatform = options.packageId});
  g.instantContest = BuildInstantContest(scene, g.clock_);
  g.dating = BuildDatingChallenge(scene, {.preferences = &g.prefs_, .clock = &g.clock_});
  // The menu received this object earlier, and the callback is filled in now. It looks the
  // challenge up at each call, so it gives NotDefined while there is none.
  g.menuViewModes->datingStatus = [] {
    IDailyDatingChallenge* dating = DailyDatingChallenge();
    return static_cast<int>(dating != nullptr ? dating->CurrentStatus() : DatingStatus::NotDefined);
  };
  // The contest is held through a Ref that is tested at each call, so once the manager is gone the
  // callback returns an empty address instead of using a dangling pointer.
  g.dailyTasks = PlaceDailyTasks(scene, g.gameData_, g.clock_, *menu.settings, [contest = engine::Ref<ContestManager>(g.weeklyContest.manager)] {
    return contest ? contest->GetSendedDollUrl() : std::string();
  });
  g.weeklyContestPopUps = BuildWeeklyContestPopUps(scene, *g.popUps, *g.mainMenuPopUps, g.weeklyContest.manager);

  g.saves = &scene.CreateGameObject("SaveManager").AddComponent<Saves::SaveManager>();
  g.saves->Initialize({.persistentDataPath = options.paths.persistentData, .io = nullptr, .clock = nullptr,
                       .previewNames = nullptr});

  // Created before the dress-up, podium and care screens, since each builder takes it by
  // reference.
  g.gameController = &scene.CreateGameObject("GameController").AddComponent<GameController>();
  g.dressUp = BuildDressUpScreen(scene, *g.screens, *g.popUps, *g.gameController);
  g.podium = BuildPodiumScreen(scene, *g.screens, *g.popUps, *g.gameController, g.clock_);
  // Needs the dress-up canvas, so it follows BuildDressUpScreen. When the menu has no group for
  // it, the clouds are left out.
  if (MainMenuViewRoot* group = menu.settings->uiSettingsMainMenu.instaContestMainMenuViewRoot.Get())
    g.instantContestClouds = PlaceInstantContestClouds(scene, g.clock_, *group, *g.dressUp.canvas);
  CareScreenParts care = BuildCareScreen(scene, g.components_, *g.screens, *g.gameController);
  g.skinCare = care.controller;
  // An empty text means that the care screen found all it needed.
  if (!care.missing.empty()) g.NoteEmpty(care.missing);
  g.gameController->screenShotScreenController = static_cast<IScreenShotScreen*>(g.photo.controller);
  // Joins parts made in several steps above: the contest manager and the dress-up and photo
  // controllers must exist by now.
  g.copyLook =
      BuildCopyLook(scene,
                    {.gameData = &g.gameData_,
                     .clock = &g.clock_,
                     .contest = g.weeklyContest.manager,
                     .sampleContentDir = options.sampleContentDir},
                    *g.dressUp.controller, *g.photo.controller, *g.popUps, *g.mainMenuPopUps, *menu.settings);
  PlaceDatingViews(scene, {.popUps = g.popUps, .popUpHolder = g.mainMenuPopUps, .menu = menu.settings,
                           .upButtons = g.dressUp.upButtons, .photo = g.photo.controller}, g.dating);
  // In this branch downloadManager_ and g.downloads stay unset, so code that uses them must check
  // first.
  if (g.mainConfigUrl.empty()) {
    // Without a config there is nothing to download; the root goes on without waiting for it.
    g.NoteEmpty("the start-up downloads and the doll content (no config address and no sample content)");
  } else {
    g.progress_ = &scene.CreateGameObject("DownloadProgress").AddComponent<GroupProgress>();
    DownloadManagerSettings downloads;
    downloads.paths.MainConfigURL = g.mainConfigUrl;
    downloads.paths.AssetBundleURL = g.bundleBaseUrl;
    downloads.paths.ApiUrl = options.apiUrl;
    downloads.paths.packageNameCrossPlatform = options.packageId;
    downloads.paths.privacyPolicyUrl = options.privacyPolicyUrl;
    downloads.paths.termsOfUseUrl = options.termsOfUseUrl;
    downloads.platform = &market.GetPlatform();
    downloads.makeCrossPromoLoader = g.services_->CrossPromoLoaderFactory();
    downloads.progress = g.progress_;
    // GameScene owns the manager, and the component made next just refers to it from within the
    // scene.
    g.downloadManager_ = std::make_unique<DownloadManager>(std::move(downloads));
    g.downloads = &scene.CreateGameObject("DownloadManager").AddComponent<StartupDownloadsComponent>(*g.downloadManager_);
  }

  const DressUpCatalogues catalogues = PlaceDressUpCatalogues(scene, options.sampleContentDir);

  // The root comes last and wakes with every reference in place.
  engine::GameObject& rootObject = scene.CreateGameObject("GManager");
  // While the object is off its component does not wake, so whatever the root needs at start has
  // to be assigned before it is switched on again. A new field for the root belongs between the
  // two SetActive calls.
  rootObject.SetActive(false);
  g.root = &rootObject.AddComponent<GManager>();
  GManagerFields& fields = g.root->fields;
  fields.appName = options.edition;
  fields.screenController = g.screens;
  fields.popUpManager = g.popUps;
  fields.audioManager = g.audio;
  fields.companyLogo = g.logo;
  fields.gameController = g.gameController;
  fields.petsManager = catalogues.pets;
  fields.categoryAnimationManager = catalogues.animations;
  fields.progressController = g.progression.controller;
  fields.rewardsController = g.progression.rewards;
  fields.dailyTasksManager = g.dailyTasks.manager;
  fields.dailyChallengeManager = g.dating.manager;
  fields.contestManager = g.weeklyContest.manager;
  fields.stickersDollSetsManager = g.copyLook.stickers;
  fields.dressLikeWinnerManager = g.copyLook.dressLikeWinner;
  g.root->gameDataManager = &g.gameData_;
  // The services add their own references to the root, so this too has to happen while the object
  // is still off.
  g.services_->WireRoot(*g.root);
  rootObject.SetActive(true);
  return built;
}

}  // namespace game

#include "scene/GameScene.h"

#include "engine/assets/EngineComponents.h"

#include "app/root/CompanyLogo.h"
#include "app/root/GManager.h"
#include "app/root/GameController.h"
#include "app/saves/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioManager.h"
#include "foundation/GameScreen.h"
#include "foundation/PopUpManager.h"
#include "foundation/ScreenController.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"
#include "net/WebAssetLoader.h"

namespace game {
namespace {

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

}  // namespace

GameScene::GameScene(const GameSceneOptions& options)
    : prefs_(options.paths.preferencesFile, clock_),
      prefsReader_(prefs_),
      gameData_(prefs_, options.paths.persistentData, backup_, clock_) {}

GameScene::~GameScene() = default;

void GameScene::NoteEmpty(std::string slot) {
  engine::PlatformLog::Warning("scene: " + slot + " is not in the game yet; its place stays empty");
  emptySlots_.push_back(std::move(slot));
}

std::unique_ptr<GameScene> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options) {
  auto built = std::make_unique<GameScene>(options);
  GameScene& g = *built;
  engine::Scene& scene = engine.scene();

  // The server client, the download client and the remote identity share the engine's transport.
  engine::IHttpTransport* transport = engine.transport();
  if (transport == nullptr) {
    engine.SetTransport(std::make_unique<engine::CurlTransport>());
    transport = engine.transport();
  }
  APIWrapper::Configure({.transport = transport, .apiUrl = options.apiUrl, .packageId = options.packageId,
                         .version = options.version});
  engine::RegisterEngineComponents(g.components_);
  g.bundleCache_ = std::make_unique<engine::BundleDownloadCache>(options.paths.temporaryCache + "/bundles");
  WebAssetLoader::Configure({.transport = transport,
                             .temporaryCacheFolder = options.paths.temporaryCache,
                             .bundleContext = {&scene, &g.components_, nullptr},
                             .bundleCache = g.bundleCache_.get()});
  const engine::DeviceInfo device = engine::DeviceInfo::ForDesktop(options.paths.persistentData);
  GameDataManagerRemote::Configure({.preferences = &g.prefs_, .deviceUniqueId = device.uniqueId,
                                    .editionName = EditionName(options.edition),
                                    .storeName = StoreName(options.store), .analyticsIds = {}});

  MarketSettings& market = scene.CreateGameObject("MarketSettings").AddComponent<MarketSettings>();
  market.currentBuildPlatform = options.store;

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
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = g.mainMenuCamera;
  canvasObject.AddComponent<engine::CanvasScaler>();
  engine::GameObject& holderObject = scene.CreateGameObject("MainMenuPopUps", &canvasObject.transform());
  holderObject.AddComponent<engine::RectTransform>();
  g.mainMenuPopUps = &holderObject.AddComponent<PopUpHolder>();
  g.mainMenuPopUps->sceneName = ScreenNames::MainMenu;
  g.NoteEmpty("the main menu's carousel, buttons and loading circle");
  g.NoteEmpty("the care, dress-up, photo and podium screens");

  engine::GameObject& screensObject = scene.CreateGameObject("ScreenController");
  g.screens = &screensObject.AddComponent<ScreenController>();
  g.screens->screens.push_back(g.mainMenuScreen);

  g.popUps = &scene.CreateGameObject("PopUpManager").AddComponent<PopUpManager>();
  g.popUps->AddHolder(*g.mainMenuPopUps);
  g.NoteEmpty("the pop-up templates (privacy and age, settings, language, confirmations, connection failure, "
              "loading progress)");

  g.audio = &scene.CreateGameObject("AudioManager").AddComponent<AudioManager>(engine.audio(), &g.prefsReader_);
  g.NoteEmpty("the sounds and the music (they come with the content)");
  g.NoteEmpty("the localization and its translations");

  g.logo = &scene.CreateGameObject("CompanyLogo").AddComponent<CompanyLogo>();
  g.NoteEmpty("the logo's animation (it comes with the content)");
  g.NoteEmpty("the settings assets");

  g.saves = &scene.CreateGameObject("SaveManager").AddComponent<Saves::SaveManager>();
  g.saves->Initialize({.persistentDataPath = options.paths.persistentData, .io = nullptr, .clock = nullptr,
                       .previewNames = nullptr});

  g.gameController = &scene.CreateGameObject("GameController").AddComponent<GameController>();
  g.NoteEmpty("the start-up downloads and the doll content");

  // The root comes last and wakes with every reference in place.
  engine::GameObject& rootObject = scene.CreateGameObject("GManager");
  rootObject.SetActive(false);
  g.root = &rootObject.AddComponent<GManager>();
  GManagerFields& fields = g.root->fields;
  fields.appName = options.edition;
  fields.screenController = g.screens;
  fields.popUpManager = g.popUps;
  fields.audioManager = g.audio;
  fields.companyLogo = g.logo;
  fields.gameController = g.gameController;
  g.root->gameDataManager = &g.gameData_;
  rootObject.SetActive(true);
  return built;
}

}  // namespace game

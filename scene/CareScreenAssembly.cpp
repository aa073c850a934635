#include "scene/CareScreenAssembly.h"

#include "app/root/GameController.h"
#include "care/CareDesignerData.h"
#include "care/SkinCareController.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"

namespace game {
namespace {

// The care doll is seen close up: her face fills the upper screen, the table lies below it.
constexpr float kDollScale = 4.0f;
constexpr float kDollY = -18.0f;
constexpr float kTableY = -3.7f;

std::string LoadDesignerData(engine::Scene& scene, const engine::ComponentRegistry& components,
                             SkinCareSettings& settings) {
  const std::string file = std::string(CareDesignerData::kBundle) + std::string(AssetLoaderHelper::kBundleExtension);
  const std::string path = LocalPathStorage::GetStreamingAssetFolderLocation(file, CareDesignerData::kFolder);
  if (!engine::Files::Exists(path)) return "the care kits (no " + path + ")";
  engine::AssetBundle::LoadResult loaded = engine::AssetBundle::LoadFromFile(path, {&scene, &components, nullptr});
  if (!loaded) return "the care kits (" + loaded.error + ")";
  try {
    const CareDesignerData& data = loaded.bundle->LoadComponent<CareDesignerData>(CareDesignerData::kAsset);
    data.ApplyTo(settings);
  } catch (const std::exception& e) {
    loaded.bundle->Unload(false);
    return std::string("the care kits (") + e.what() + ")";
  }
  // The templates and pictures taken stay alive after the bundle goes.
  loaded.bundle->Unload(false);
  return {};
}

}  // namespace

CareScreenParts BuildCareScreen(engine::Scene& scene, const engine::ComponentRegistry& components,
                                ScreenController& screens, GameController& gameController) {
  CareScreenParts parts;
  engine::GameObject& root = scene.CreateGameObject("SkinCare");
  root.transform().SetPosition({kCareScreenX, 0, 0});
  engine::GameObject& cameraObject = scene.CreateGameObject("SkinCareCamera", &root.transform());
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  parts.camera = &cameraObject.AddComponent<engine::Camera>();
  parts.camera->backgroundColor = engine::Color{0.93f, 0.95f, 0.99f, 1.0f};
  auto& raycaster = cameraObject.AddComponent<engine::Physics2DRaycaster>();
  parts.screen = &root.AddComponent<GameScreen>();
  parts.screen->screenName = ScreenNames::SkinCare;
  parts.screen->cameraRender = parts.camera;
  parts.screen->physicsRaycaster = &raycaster;
  // The top buttons are UI: on this screen they sit on its own canvas in front of its camera, where
  // they are drawn, take taps and can be found on the screen like on the other screens.
  engine::GameObject& canvasObject = scene.CreateGameObject("SkinCareCanvas", &root.transform());
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = parts.camera;
  canvas.planeDistance = 5;
  // The whole design fits on every shape, as on the other game screens.
  canvasObject.AddComponent<engine::CanvasScaler>().screenMatchMode = engine::ScreenMatchMode::Expand;
  parts.screen->graphicRaycaster = &canvasObject.AddComponent<engine::GraphicRaycaster>();
  engine::GameObject& anchor = scene.CreateGameObject("SkinCareTopButtons", &canvasObject.transform());
  auto& anchorRect = anchor.AddComponent<engine::RectTransform>();
  anchorRect.SetAnchors({0, 0}, {1, 1});
  anchorRect.SetSizeDelta({0, 0});
  parts.screen->nextPrevButtonTransform = &anchor;
  screens.screens.push_back(parts.screen);

  engine::GameObject& background = scene.CreateGameObject("SkinCareBackground", &root.transform());
  background.transform().SetLocalPosition({0, 0, 5});
  // The background pictures are 1.08 x 1.92 units: stretched over the whole view.
  background.transform().SetLocalScale({6.4f, 6.4f, 1});
  auto& backgroundRenderer = background.AddComponent<engine::SpriteRenderer>();
  backgroundRenderer.sortingOrder = -100;

  engine::GameObject& settingsObject = scene.CreateGameObject("SkinCareSettings", &root.transform());
  parts.settings = &settingsObject.AddComponent<SkinCareSettings>();
  SkinCareSettings& s = *parts.settings;
  s.background = &backgroundRenderer;
  engine::GameObject& dollParent = scene.CreateGameObject("CareDoll", &root.transform());
  dollParent.transform().SetLocalPosition({0, kDollY, 0});
  dollParent.transform().SetLocalScale({kDollScale, kDollScale, 1});
  s.parentForDoll = &dollParent;
  engine::GameObject& handParent = scene.CreateGameObject("CareHand", &root.transform());
  handParent.transform().SetLocalPosition({0, 0.8f, 0});
  s.parentForHand = &handParent;
  engine::GameObject& table = scene.CreateGameObject("CareTable", &root.transform());
  table.transform().SetLocalPosition({0, kTableY, 0});
  s.parentForTools = &table;
  parts.missing = LoadDesignerData(scene, components, s);

  engine::GameObject& controllerObject = scene.CreateGameObject("SkinCareController", &root.transform());
  controllerObject.SetActive(false);
  parts.controller = &controllerObject.AddComponent<SkinCareController>();
  parts.controller->screenSettings = parts.screen;
  parts.controller->skinCareSettings = parts.settings;
  controllerObject.SetActive(true);
  gameController.skinCareController = parts.controller;
  // The next button pulses when a care page is cleared, and keeps pulsing on coming back to a clear page.
  if (auto* up = dynamic_cast<UpButtonsController*>(gameController.upButtonsController.Get())) {
    engine::Ref<SkinCareController> care(parts.controller);
    up->isAllBadOnFaceDestroyedOnThisScreen = [care] {
      SkinCareController* c = care.Get();
      BadOnFaceController* bad = c != nullptr && c->IsInitialize() ? c->BadController() : nullptr;
      return bad != nullptr && bad->LiveList().IsAllBadOnFaceDestroyedOnThisScreen();
    };
  }
  return parts;
}

}  // namespace game

#include "scene/MainMenuAssembly.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "menu/LoadedDoll.h"
#include "menu/LoadingCircle.h"
#include "menu/MainMenuController.h"
#include "menu/MainMenuDollName.h"
#include "menu/MainMenuSettings.h"
#include "menu/MainMenuViewRoot.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/PointerClickHandler.h"
#include "scene/CarouselDragArea.h"

namespace game {
namespace {

// Where the dolls stand: their feet on this line, their heads below the title.
constexpr float kDollsBaseY = -3.6f;
// The carousel's band that takes drags and taps between the dolls.
constexpr engine::Vec2 kBandSize{14, 8};

/// A spinner ring with a bright head fading round to its tail, so its turning shows.
std::shared_ptr<engine::Sprite> SpinnerSprite(int size, engine::Color color) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "spinner");
  const float c = (size - 1) / 2.0f;
  const float outer = size / 2.0f - 1, inner = outer * 0.62f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x - c, dy = y - c;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > outer || r < inner) continue;
      const float turn = (std::atan2(dy, dx) + 3.14159265f) / (2 * 3.14159265f);
      const float edge = std::fmin(1.0f, std::fmin(outer - r, r - inner));
      texture->SetPixel(x, y, {color.r, color.g, color.b, color.a * edge * (0.25f + 0.75f * turn)});
    }
  }
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "spinner");
}

// The carousel's spacing and sizes for each screen shape. The camera shows 10 units of height, so the
// width it shows is 10 / ratio: the neighbours stand just inside the screen's edges, half cut, and the
// dolls shrink from the front one out to the width the scaler measures from.
void SetCarouselLayout(PositionsSettings& table) {
  const std::pair<PositionsSetting*, float> shapes[] = {{&table.ratio3X4, 4.0f / 3},
                                                         {&table.ratio10X16, 1.6f},
                                                         {&table.ratio9X16, 16.0f / 9},
                                                         {&table.ratio9X18, 2.0f},
                                                         {&table.ratio9X20, 20.0f / 9}};
  for (const auto& [setting, ratio] : shapes) {
    const float width = 10.0f / ratio;
    ::game::MainMenuSettings& layout = setting->mainMenuSettings;
    layout.distanceBetweenDollsX = 0.46f * width;
    layout.screenWight = 0.8f * width;
    layout.normalScale = 0.66f;
    layout.maxScale = 0.92f;
  }
}

MainMenuViewRoot& ButtonGroup(engine::Scene& scene, engine::Transform& parent, const char* name) {
  engine::GameObject& root = scene.CreateGameObject(name, &parent);
  engine::GameObject& top = scene.CreateGameObject("Top", &root.transform());
  engine::GameObject& bottom = scene.CreateGameObject("Bottom", &root.transform());
  // The parts are wired before the group wakes and reads their rest positions.
  root.SetActive(false);
  auto& view = root.AddComponent<MainMenuViewRoot>();
  view.topPart = &top;
  view.bottomPart = &bottom;
  root.SetActive(true);
  return view;
}

}  // namespace

MainMenuParts BuildMainMenu(engine::GameObject& menuObject, engine::Camera& camera, engine::GameObject& canvas,
                            std::vector<std::string> startDolls) {
  engine::Scene& scene = menuObject.scene();
  MainMenuParts parts;
  if (camera.gameObject().GetComponent<engine::Physics2DRaycaster>() == nullptr) {
    camera.gameObject().AddComponent<engine::Physics2DRaycaster>();
  }

  engine::GameObject& carousel = scene.CreateGameObject("Carousel", &menuObject.transform());
  // The menu's parts are all in place before any of them wakes.
  carousel.SetActive(false);
  auto& settings = carousel.AddComponent<Settings::MainMenuSettings>();
  settings.dollsLoadedOnStart = std::move(startDolls);
  SetCarouselLayout(settings.positionsSettings);
  parts.settings = &settings;

  engine::GameObject& dolls = scene.CreateGameObject("Dolls", &carousel.transform());
  dolls.transform().SetLocalPosition({0, kDollsBaseY, 0});
  dolls.AddComponent<CarouselDragArea>().worldCamera = &camera;  // drags that start on a doll
  settings.parentDollsInInspector = &dolls;
  parts.dolls = &dolls;

  // Behind the dolls (farther from the camera), so a doll under the finger takes the tap first.
  engine::GameObject& band = scene.CreateGameObject("CarouselBand", &carousel.transform());
  band.transform().SetLocalPosition({0, kDollsBaseY + kBandSize.y / 2, 5});
  band.AddComponent<engine::BoxCollider2D>().SetSize(kBandSize);
  band.AddComponent<PointerClickHandler>();
  band.AddComponent<CarouselDragArea>().worldCamera = &camera;

  engine::GameObject& placeholder = scene.CreateTemplate("LoadedDoll");
  auto& spinner = placeholder.AddComponent<engine::SpriteRenderer>();
  spinner.sprite = SpinnerSprite(96, {1, 1, 1, 0.9f});
  spinner.SetEnabled(false);
  auto& loaded = placeholder.AddComponent<LoadedDoll>();
  loaded.spriteRenderer = &spinner;
  auto& placeholderBox = placeholder.AddComponent<engine::BoxCollider2D>();
  placeholderBox.SetSize({1.8f, 6.4f});
  placeholderBox.SetOffset({0, 3.2f});
  loaded.boxCollider2D = &placeholderBox;
  placeholder.AddComponent<PointerClickHandlerWithDoll>();
  settings.loadedDoll = &loaded;

  settings.uiSettingsMainMenu.defaultMainMenuViewRoot = &ButtonGroup(scene, carousel.transform(), "DefaultButtons");
  settings.uiSettingsMainMenu.datingMainMenuViewRoot = &ButtonGroup(scene, carousel.transform(), "DatingButtons");
  settings.uiSettingsMainMenu.instaContestMainMenuViewRoot =
      &ButtonGroup(scene, carousel.transform(), "InstaContestButtons");

  engine::GameObject& circleObject = scene.CreateGameObject("LoadingCircle", &carousel.transform());
  circleObject.transform().SetLocalPosition({0, 0, -1});
  auto& circlePicture = circleObject.AddComponent<engine::SpriteRenderer>();
  circlePicture.sprite = SpinnerSprite(128, {0.85f, 0.3f, 0.55f, 1});
  circlePicture.SetEnabled(false);
  auto& circle = circleObject.AddComponent<LoadingCircle>();
  circle.spriteRenderer = &circlePicture;
  settings.loadingCircle = &circle;

  parts.glide = &carousel.AddComponent<MoveMoveCoroutineController>();
  parts.controller = &carousel.AddComponent<MainMenuController>();
  parts.controller->mainMenuSettings = &settings;
  parts.controller->moveMoveCoroutineController = parts.glide;

  // The title: the front doll's name across the top of the screen.
  engine::GameObject& titleObject = scene.CreateGameObject("DollName", &canvas.transform());
  auto& rect = titleObject.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, 160});
  rect.SetAnchoredPosition({0, -70});
  auto& text = titleObject.AddComponent<engine::Text>();
  text.fontSize = 84;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.color = engine::Color{0.55f, 0.16f, 0.42f, 1};
  parts.titleText = &text;
  auto& label = titleObject.AddComponent<MenuTitleText>();
  label.Text = &text;
  parts.title = &titleObject.AddComponent<MainMenuDollName>();
  parts.title->nameText = &label;
  settings.uiSettingsMainMenu.nameText = &titleObject;

  carousel.SetActive(true);
  return parts;
}

}  // namespace game

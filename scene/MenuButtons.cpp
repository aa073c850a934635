/*
 * Moves the menu's button groups onto a canvas, paints the gear picture and hangs the buttons on
 * the moved groups. BuildMenuButtons moves the groups first, then makes the buttons inside them,
 * and stops early when the default group or its top part is missing. The settings button gets its
 * place later: FillMainMenuLayouts writes a position and scale per screen shape into the settings,
 * and MenuButtonPlacement reads the current shape's values in Start.
 */
#include "scene/MenuButtons.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/MainMenuButtons.h"
#include "menu/MainMenuSettings.h"
#include "menu/MainMenuViewRoot.h"
#include "scene/GalleryAssembly.h"
#include "scene/InstantContestAssembly.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr engine::Color kButtonColor{0.93f, 0.36f, 0.62f, 1};
constexpr engine::Color kButtonRim{1.0f, 0.80f, 0.90f, 1};

// A part covering its group's whole rectangle: at rest its local position is 0.
void Stretch(engine::GameObject& object) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  if (rect == nullptr) rect = &object.AddComponent<engine::RectTransform>();
  // Anchors on opposite corners with a zero size delta make the rectangle as large as its parent,
  // and it follows when the parent is resized.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}

// Moves a group onto the canvas; its view keeps its rest positions (0) and slide distance.
void OntoCanvas(MainMenuViewRoot& group, engine::GameObject& canvas) {
  engine::GameObject& root = group.gameObject();
  root.transform().SetParent(&canvas.transform(), false);
  Stretch(root);
  if (engine::GameObject* top = group.topPart.Get()) Stretch(*top);
  if (engine::GameObject* bottom = group.bottomPart.Get()) Stretch(*bottom);
  // The group's own state is applied again once its rectangles are back at 0, so this call has to
  // stay last.
  group.SetActive(group.IsActive());
}

void LeaveOut(MenuButtonsParts& parts, std::string line) {
  engine::PlatformLog::Warning("menu: " + line);
  parts.leftOut.push_back(std::move(line));
}

}  // namespace

std::shared_ptr<engine::Sprite> GearButtonSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "button_settings");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  const engine::Vec2 c{s / 2, s / 2 + s * 0.02f};
  // Later shapes cover earlier ones, so the order runs from back to front. The shadow's centre
  // lies 0.05 of the size below the disc's, 8.4 pixels at 168, and both circles still fit the
  // texture: the shadow starts at 0.01 of its height and the rim ends at 0.98.
  paint.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
  paint.Circle(c, s * 0.46f, kButtonRim);
  paint.Circle(c, s * 0.40f, kButtonColor);
  paint.Ellipse({c.x, c.y + s * 0.16f}, {s * 0.26f, s * 0.12f}, {1, 1, 1, 0.18f});
  // The gear: eight teeth round a ring, with the disc's colour showing through its hub.
  const engine::Color white{1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) {
    const float a = kPi * 2 * static_cast<float>(i) / 8;
    // A tooth starts at 0.12, well inside the 0.19 ring painted after it, so no gap opens between
    // them. It ends at 0.25, which at 168 pixels leaves about 10 pixels standing out of the ring.
    const engine::Vec2 inner{c.x + std::cos(a) * s * 0.12f, c.y + std::sin(a) * s * 0.12f};
    const engine::Vec2 outer{c.x + std::cos(a) * s * 0.25f, c.y + std::sin(a) * s * 0.25f};
    paint.Line(inner, outer, s * 0.09f, white);
  }
  paint.Circle(c, s * 0.19f, white);
  paint.Circle(c, s * 0.08f, kButtonColor);
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "button_settings");
}

void MenuButtonPlacement::Start() {
  const Settings::MainMenuSettings* menu = settings.Get();
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (menu == nullptr || rect == nullptr) return;
  const ::game::MainMenuSettings& layout = menu->Layout();
  // The button is anchored to the top right corner, so {-120, -260} puts its centre 120 units left
  // of the right edge and 260 below the top.
  rect->SetAnchoredPosition(layout.settings.ToVec2());
  // A scale of 0 or less would hide or mirror the button, so it counts as 1. At 0.9 the 168 unit
  // button shows 151.2 units wide.
  const float scale = layout.settingsScale > 0 ? layout.settingsScale : 1.0f;
  transform().SetLocalScale({scale, scale, 1});
}

void FillMainMenuLayouts(Settings::MainMenuSettings& settings) {
  // The settings button sits in the top right corner below the doll's name; taller screens give it a
  // little more room from the edge.
  struct Shape {
    // Points into the settings object itself, so the loop below fills it in place and leaves its
    // other values alone.
    PositionsSetting* setting;
    PositionsSettingsEnum ratio;
    Vector2 settingsAt;
    float scale;
  };
  PositionsSettings& all = settings.positionsSettings;
  const Shape shapes[] = {
      {&all.ratio3X4, PositionsSettingsEnum::ratio3x4, {-110, -250}, 0.9f},
      {&all.ratio10X16, PositionsSettingsEnum::ration10x16, {-115, -255}, 0.95f},
      {&all.ratio9X16, PositionsSettingsEnum::ratio9x16, {-120, -260}, 1.0f},
      {&all.ratio9X18, PositionsSettingsEnum::ratio9x18, {-120, -290}, 1.0f},
      {&all.ratio9X20, PositionsSettingsEnum::ratio9x20, {-120, -320}, 1.0f},
  };
  for (const Shape& shape : shapes) {
    shape.setting->ratioValue = shape.ratio;
    shape.setting->mainMenuSettings.settings = shape.settingsAt;
    shape.setting->mainMenuSettings.settingsScale = shape.scale;
  }
}

MenuButtonsParts BuildMenuButtons(Settings::MainMenuSettings& settings, engine::GameObject& canvas) {
  MenuButtonsParts parts;
  UISettingsMainMenu& groups = settings.uiSettingsMainMenu;
  for (MainMenuViewRoot* group : {groups.defaultMainMenuViewRoot.Get(), groups.datingMainMenuViewRoot.Get(),
                                  groups.instaContestMainMenuViewRoot.Get()}) {
    if (group != nullptr) OntoCanvas(*group, canvas);
  }
  MainMenuViewRoot* main = groups.defaultMainMenuViewRoot.Get();
  // The settings and contest buttons both hang on the top part, so without it the caller gets null
  // button pointers and one line in leftOut.
  if (main == nullptr || main->topPart.Get() == nullptr) {
    LeaveOut(parts, "the menu has no default button group; no buttons are placed");
    return parts;
  }

  engine::Scene& scene = canvas.scene();
  engine::GameObject& object = scene.CreateGameObject("SettingsButton", &main->topPart.Get()->transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({kMenuButtonSize, kMenuButtonSize});
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = GearButtonSprite(static_cast<int>(kMenuButtonSize));
  object.AddComponent<engine::Button>();
  parts.settings = &object.AddComponent<SettingsButton>();
  object.AddComponent<MenuButtonPlacement>().settings = &settings;

  parts.contest = &PlaceContestButton(*main->topPart.Get());
  // A missing bottom part costs no more than the gallery button, whose pointer then stays null.
  if (main->bottomPart.Get() != nullptr) parts.gallery = PlaceGalleryButton(*main);
  LeaveOut(parts, "the dating group's buttons are left out: the daily dating challenge is not in the game yet");
  if (MainMenuViewRoot* contest = groups.instaContestMainMenuViewRoot.Get()) {
    parts.instaContest = PlaceInstantContestMenuButtons(*main, *contest);
  }
  return parts;
}

}  // namespace game

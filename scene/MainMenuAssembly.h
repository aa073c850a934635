#pragma once
// The main menu placed into the scene: the carousel's settings and parent, its glide, the three button
// groups, the loading placeholder's template, the loading circle, the front doll's name title and the
// band a finger drags the carousel through. The controller is built later, by the application root.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "foundation/localization/TMPProText.h"

namespace game {

class MainMenuController;
class MainMenuDollName;
class MoveMoveCoroutineController;
namespace Settings {
class MainMenuSettings;
}

/// The title's text view: the font follows the language's header font.
class MenuTitleText final : public engine::ComponentT<MenuTitleText, TMPProWithFont> {
 public:
  MenuTitleText() { textType = TextType::Header; }
};

struct MainMenuParts {
  Settings::MainMenuSettings* settings = nullptr;
  MainMenuController* controller = nullptr;
  MoveMoveCoroutineController* glide = nullptr;
  MainMenuDollName* title = nullptr;
  engine::Text* titleText = nullptr;
  engine::GameObject* dolls = nullptr;
};

/// Builds the menu under `menuObject`: the carousel seen by `camera`, the title on `canvas`.
/// `startDolls` are the dolls built into the application, spawned when the menu is built.
MainMenuParts BuildMainMenu(engine::GameObject& menuObject, engine::Camera& camera, engine::GameObject& canvas,
                            std::vector<std::string> startDolls);

}  // namespace game

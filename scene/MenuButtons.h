#pragma once
// The main menu's buttons in the three button groups: the groups move onto the menu's canvas (their
// top and bottom parts cover the screen, so a part at rest sits at 0 and a hidden one is half a screen
// off its edge), and each group gets the buttons whose part of the game is there. A button whose target
// is not in the game yet is left out and named in the log.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/MainMenuSettings.h"
#include "scene/InstantContestAssembly.h"

namespace game {

class GalleryButton;
class SettingsButton;
class FashionWeekendButton;

/// Places the settings button by the menu's layout of the screen shape the game starts on (the
/// layouts are filled in after the buttons are made, and the screen's size is known only then).
class MenuButtonPlacement final : public engine::ComponentT<MenuButtonPlacement, EntityBehaviour> {
 public:
  engine::Ref<Settings::MainMenuSettings> settings;

 protected:
  void Start() override;
};

/// Size of a round menu button, in design pixels.
inline constexpr float kMenuButtonSize = 168;

struct MenuButtonsParts {
  SettingsButton* settings = nullptr;
  GalleryButton* gallery = nullptr;
  FashionWeekendButton* contest = nullptr;
  InstantContestMenuButtons instaContest;
  /// The buttons left out, one line each, as logged.
  std::vector<std::string> leftOut;
};

/// A round button picture: a coloured disc with a light rim and a soft shadow, and a gear drawn on it.
std::shared_ptr<engine::Sprite> GearButtonSprite(int size);

/// The contest button in the default group's top part (scene/ContestMenuButton.cpp).
FashionWeekendButton& PlaceContestButton(engine::GameObject& topPart);

/// Puts the buttons into the menu's groups on `canvas`, placed by the menu's layout of the current
/// screen shape (its settings button position and scale).
MenuButtonsParts BuildMenuButtons(Settings::MainMenuSettings& settings, engine::GameObject& canvas);

/// The designers' main-menu layout for the five screen shapes: where the settings button sits, and
/// the carousel values kept at their defaults.
void FillMainMenuLayouts(Settings::MainMenuSettings& settings);

}  // namespace game

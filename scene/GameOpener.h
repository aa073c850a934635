#pragma once
// The main menu's way into a game: a picked doll becomes a new doll record of her name, the menu's
// mode settings become the root's settings for the game screens, and the application root opens the
// game (it shows the loading view, prepares the mode's screens, and comes back to the menu when the
// opening fails).

#include <optional>
#include <string>

#include "app/root/AdditionalGameSceneSettings.h"
#include "menu/MainMenuServices.h"

namespace game {

class RootGameOpener final : public IGameOpener {
 public:
  /// Opens through the scene's application root; without one the pick is logged and nothing opens.
  engine::Task<void> OpenGame(std::string dollName, std::optional<MenuGameSceneSettings> settings) override;

  /// The root's settings for the menu's: the same mode, start screen, start category and disabled
  /// categories. Numbers outside the game's enumerations are an error naming the field.
  static AdditionalGameSceneSettings ToRootSettings(const MenuGameSceneSettings& settings);
};

}  // namespace game

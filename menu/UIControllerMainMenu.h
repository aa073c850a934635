#pragma once
// Which group of main-menu buttons is shown: the ordinary menu, the menu during a date, or the menu while
// an instant contest waits for the player's doll.

#include "engine/async/Task.h"
#include "menu/MainMenuSettings.h"

namespace game {

class UIControllerMainMenu {
 public:
  enum class UIControllerMainMenuMode : int { Default = 0, DateMode = 1, InstaContest = 2 };

  /// Shows the default group at once.
  explicit UIControllerMainMenu(UISettingsMainMenu settings);

  /// The view mode last set or being animated to.
  UIControllerMainMenuMode UIMode() const { return UIMode_; }
  void SetViewMode(UIControllerMainMenuMode mode);
  /// Hides the two other groups one after the other, then shows the mode's group.
  engine::Task<void> AnimateViewMode(UIControllerMainMenuMode mode);

 private:
  UISettingsMainMenu _uiSettingsMainMenu;
  UIControllerMainMenuMode UIMode_ = UIControllerMainMenuMode::Default;
};

}  // namespace game

#pragma once
// The main menu as the rest of the game reaches it over the bus.

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "foundation/bus/EventBus.h"

namespace game {

enum class MenuMode : int { Default = 0, Dating = 1, InstaContest = 2 };

class IMainMenuController : public virtual IGlobalSubscriber {
 public:
  /// The start dolls of the menu settings; the content loader skips placeholders for them.
  virtual const std::vector<std::string>& dollsOnStart() const = 0;
  /// Stores the mode and slides the matching button group in (not awaited).
  virtual void SetMode(MenuMode mode) = 0;
  virtual engine::Task<void> ReplaceCreatedDoll(std::string dollName) = 0;
  virtual engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string dollName) = 0;
  virtual engine::Task<void> AddDoll(std::string dollName) = 0;
  virtual void AddLoadingPlaceholderDoll(const std::string& dollName) = 0;
  /// Shows and spins the menu's loading circle.
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
};
GAME_BUS_INTERFACE(IMainMenuController);

}  // namespace game

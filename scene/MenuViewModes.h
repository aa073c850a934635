#pragma once
// What chooses the main menu's view mode when the menu opens: the daily date's status and the current
// instant contest's. The instant contest is asked over the bus; the dating challenge hands its status
// in through `datingStatus` (none: never on a date).

#include <functional>
#include <optional>

#include "menu/MainMenuServices.h"

namespace game {

class MenuViewModeStatus final : public IMainMenuEventsStatus {
 public:
  /// The dating challenge's current status (DatingStatus as a number).
  std::function<int()> datingStatus;

  int DatingStatus() const override;
  std::optional<int> InstaContestStatus() const override;
};

}  // namespace game

#pragma once
// The statuses the main menu chooses its mode from at start: the daily date's and the current instant
// contest's, looked up on the bus at each call.

#include "menu/MainMenuServices.h"

namespace game {

class MenuEventsStatus final : public IMainMenuEventsStatus {
 public:
  /// NotDefined (0) without a dating challenge in the scene.
  int DatingStatus() const override;
  /// None while no instant contest is current.
  std::optional<int> InstaContestStatus() const override;
};

/// The scene's one instance (it holds nothing).
IMainMenuEventsStatus* SceneMenuEventsStatus();

}  // namespace game

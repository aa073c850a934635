/*
 * Gives the menu the dating challenge's current status as a plain number, asking the challenge
 * afresh on each call.
 */
#include "scene/MenuEventsStatus.h"

#include "content/services/DatingChallenge.h"

namespace game {

int MenuEventsStatus::DatingStatus() const {
  IDailyDatingChallenge* dating = DailyDatingChallenge();
  return static_cast<int>(dating != nullptr ? dating->CurrentStatus() : game::DatingStatus::NotDefined);
}

std::optional<int> MenuEventsStatus::InstaContestStatus() const { return std::nullopt; }

IMainMenuEventsStatus* SceneMenuEventsStatus() {
  // Built on the first call and kept until the program ends; callers must not delete it.
  static MenuEventsStatus status;
  return &status;
}

}  // namespace game

#include "scene/MenuViewModes.h"

#include "app/root/InstaContestTypes.h"
#include "foundation/bus/EventBus.h"

namespace game {

int MenuViewModeStatus::DatingStatus() const {
  return datingStatus ? datingStatus() : 0;
}

std::optional<int> MenuViewModeStatus::InstaContestStatus() const {
  // Asked quietly: a menu without an instant contest in the scene simply has no such mode.
  const SubscribersList* list = EventBus::ListOf<IInstaContestSwitchManagers>();
  if (list == nullptr) return std::nullopt;
  for (IGlobalSubscriber* s : list->List) {
    if (auto* managers = dynamic_cast<IInstaContestSwitchManagers*>(s)) {
      const std::optional<::game::InstaContestStatus> status = managers->CurrentStatus();
      if (!status) return std::nullopt;
      return static_cast<int>(*status);
    }
  }
  return std::nullopt;
}

}  // namespace game

#pragma once
// The event tracker's "completed_action" event, as the game modes send it. The game's event tracker
// subscribes under ICompletedActionsTracker; a send that finds no tracker is logged and skipped.

#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "foundation/EventBus.h"
#include "foundation/IGlobalSubscriber.h"

namespace game {

class ICompletedActionsTracker : public virtual IGlobalSubscriber {
 public:
  /// Sends "completed_action" with the action's name and the extra parameters (none when empty).
  virtual void SendCompletedAction(const std::string& action,
                                   const std::map<std::string, std::string>& extendedParams) = 0;
};
GAME_BUS_INTERFACE(ICompletedActionsTracker);

/// Sends through the scene's tracker; without one the action is logged and skipped.
inline void SendCompletedAction(const std::string& action,
                                const std::map<std::string, std::string>& extendedParams = {}) {
  bool sent = false;
  EventBus::RaiseEvent<ICompletedActionsTracker>([&](ICompletedActionsTracker* tracker) {
    if (sent) return;
    sent = true;
    tracker->SendCompletedAction(action, extendedParams);
  });
  if (!sent)
    engine::PlatformLog::Warning("Tracker: nothing in the scene answers the completed action '" + action +
                                 "'");
}

}  // namespace game

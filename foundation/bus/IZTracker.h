#pragma once
// The game's own usage tracker, as every screen reaches it: the tracker the application root makes
// joins the bus under IZTracker, and care, dress-up, the menu, the contests and the progression send
// their events through it. Without a tracker in the scene an event is logged and dropped.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Named text parameters of one event, in the order they were added.
using ZTrackerParams = std::vector<std::pair<std::string, std::string>>;

/// The usage tracker: every event becomes a custom event posted to the game server.
class IZTracker : public virtual IGlobalSubscriber {
 public:
  /// Where a doll was picked.
  enum class EventPlace : int32_t { None = 0, MainMenu = 1 };

  /// Posts `eventType` with the parameters as a compact JSON object (empty text when `parametrs` is null).
  virtual void SendCustomEvent(const std::string& eventType, const ZTrackerParams* parametrs) = 0;
  /// "button_click" with "button_id".
  virtual void SendButtonClick(const std::string& buttonId) = 0;
  /// "doll_click" with "doll_name" and, unless the place is None, "place" in lower case.
  virtual void SendDollClick(const std::string& dollName, EventPlace place) = 0;
  /// "completed_action" with "action" followed by the extended parameters (a repeated name replaces
  /// the earlier value); null: the action alone.
  virtual void SendCompletedAction(const std::string& action, const ZTrackerParams* extendedParams) = 0;
};
GAME_BUS_INTERFACE(IZTracker);

namespace ztracker_detail {
inline IZTracker* Tracker(const std::string& what) {
  if (const SubscribersList* list = EventBus::ListOf<IZTracker>()) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* tracker = dynamic_cast<IZTracker*>(s)) return tracker;
    }
  }
  engine::PlatformLog::Warning("ZTracker: nothing in the scene answers the event '" + what + "'; not sent");
  return nullptr;
}
}  // namespace ztracker_detail

/// Sends through the scene's tracker; without one the event is logged and dropped.
inline void TrackCompletedAction(const std::string& action, const ZTrackerParams* extendedParams = nullptr) {
  if (IZTracker* tracker = ztracker_detail::Tracker("completed_action " + action)) {
    tracker->SendCompletedAction(action, extendedParams);
  }
}

inline void TrackButtonClick(const std::string& buttonId) {
  if (IZTracker* tracker = ztracker_detail::Tracker("button_click " + buttonId))
    tracker->SendButtonClick(buttonId);
}

inline void TrackDollClick(const std::string& dollName, IZTracker::EventPlace place) {
  if (IZTracker* tracker = ztracker_detail::Tracker("doll_click " + dollName))
    tracker->SendDollClick(dollName, place);
}

inline void TrackCustomEvent(const std::string& eventType, const ZTrackerParams* parametrs) {
  if (IZTracker* tracker = ztracker_detail::Tracker(eventType))
    tracker->SendCustomEvent(eventType, parametrs);
}

}  // namespace game

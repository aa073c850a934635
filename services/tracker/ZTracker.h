#pragma once
// The game's own usage tracker: button presses, doll picks and finished activities become named custom
// events, each posted to the game server's tracking call with the player's remote id. One per run,
// made with the application root; it joins the bus under IZTracker for as long as it lives, and is the
// tracker the UI buttons and the main menu's carousel report to.

#include <map>
#include <string>

#include "foundation/bus/IZTracker.h"
#include "foundation/buttons/IButtonClickTracker.h"
#include "menu/MainMenuServices.h"

namespace game {

class ZTracker final : public IZTracker,
                       public IButtonClickTracker,
                       public IDollClickTracker {
 public:
  static constexpr const char* EVENT_BUTTON_CLICK = "button_click";
  static constexpr const char* EVENT_DOLL_CLICK = "doll_click";
  static constexpr const char* EVENT_COMPLETED_ACTION = "completed_action";
  static constexpr const char* EVENT_PARAM_BUTTONID = "button_id";
  static constexpr const char* EVENT_PARAM_DOLLNAME = "doll_name";
  static constexpr const char* EVENT_PARAM_PLACE = "place";
  static constexpr const char* EVENT_PARAM_ACTION = "action";

  ZTracker();
  ~ZTracker() override;
  ZTracker(const ZTracker&) = delete;
  ZTracker& operator=(const ZTracker&) = delete;

  void SendCustomEvent(const std::string& eventType, const ZTrackerParams* parametrs) override;
  void SendButtonClick(const std::string& buttonId) override;
  void SendDollClick(const std::string& dollName, EventPlace place) override;
  /// The carousel's pick: place MainMenu.
  void SendDollClick(const std::string& dollName) override { SendDollClick(dollName, EventPlace::MainMenu); }
  void SendCompletedAction(const std::string& action, const ZTrackerParams* extendedParams) override;

  /// The parameters as the compact JSON object the server gets (one text member each, in order).
  static std::string EventData(const ZTrackerParams& parametrs);

 private:
  /// Refilled for every event (events are built one at a time on the main thread).
  ZTrackerParams localParamDict;
};

}  // namespace game

/*
 * Turns game events into a type and a JSON text and sends them to the server under the player's
 * remote id. The button, doll and completed-action methods fill one shared parameter list and pass
 * it to SendCustomEvent, which other callers can use with their own list. Being on the bus for its
 * whole life is what lets the tracker receive events.
 */
#include "services/tracker/ZTracker.h"

#include "engine/platform/Json.h"
#include "foundation/bus/EventBus.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"

namespace game {
namespace {

// A repeated name replaces the earlier value in its place.
void Put(ZTrackerParams& params, const std::string& name, const std::string& value) {
  for (auto& [key, existing] : params) {
    if (key == name) {
      existing = value;
      return;
    }
  }
  params.emplace_back(name, value);
}

}  // namespace

ZTracker::ZTracker() {
  EventBus::Subscribe(this);
}

ZTracker::~ZTracker() {
  EventBus::Unsubscribe(this);
}

std::string ZTracker::EventData(const ZTrackerParams& parametrs) {
  engine::Json object = engine::Json::object();
  for (const auto& [name, value] : parametrs) object[name] = value;
  return engine::DumpJson(object);
}

void ZTracker::SendCustomEvent(const std::string& eventType, const ZTrackerParams* parametrs) {
  const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
  // No list gives empty text, whereas an empty list gives an empty JSON object. The text is
  // separate from the list, so the shared list can be refilled for the next event.
  const std::string data = parametrs != nullptr ? EventData(*parametrs) : std::string();
  // A lost report is not worth the player's wait: nobody awaits or reads the answer.
  APIWrapper::TrackEvent(hardwareId, eventType, data).Forget();
}

void ZTracker::SendButtonClick(const std::string& buttonId) {
  // The list is reused between events; without clearing it, parameters of the previous event would
  // be sent again.
  localParamDict.clear();
  Put(localParamDict, EVENT_PARAM_BUTTONID, buttonId);
  SendCustomEvent(EVENT_BUTTON_CLICK, &localParamDict);
}

void ZTracker::SendDollClick(const std::string& dollName, EventPlace place) {
  localParamDict.clear();
  Put(localParamDict, EVENT_PARAM_DOLLNAME, dollName);
  // Only the main menu is named; for any other place the parameter is left out.
  if (place == EventPlace::MainMenu) Put(localParamDict, EVENT_PARAM_PLACE, "mainmenu");
  SendCustomEvent(EVENT_DOLL_CLICK, &localParamDict);
}

void ZTracker::SendCompletedAction(const std::string& action, const ZTrackerParams* extendedParams) {
  // extendedParams must not point to this same list, since it is emptied before they are read.
  localParamDict.clear();
  Put(localParamDict, EVENT_PARAM_ACTION, action);
  if (extendedParams != nullptr) {
    // Put replaces equal names, so an extended parameter named like EVENT_PARAM_ACTION overrides
    // the action set above.
    for (const auto& [name, value] : *extendedParams) Put(localParamDict, name, value);
  }
  SendCustomEvent(EVENT_COMPLETED_ACTION, &localParamDict);
}


}  // namespace game

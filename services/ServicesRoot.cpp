/*
 * Answers the root's requests over the event bus while enabled, making a new tracker or rate-us
 * manager at each call and handing shared ownership to the caller.
 */
#include "services/ServicesRoot.h"

#include <stdexcept>

#include "foundation/bus/EventBus.h"
#include "foundation/buttons/IButtonClickTracker.h"
#include "foundation/popups/PopUpManager.h"
#include "services/rateus/RateUsManager.h"
#include "services/tracker/ZTracker.h"

namespace game {

void RootServicesFactory::OnEnable() {
  EventBus::Subscribe(this);
}
void RootServicesFactory::OnDisable() {
  EventBus::Unsubscribe(this);
}

std::shared_ptr<ZTracker> RootServicesFactory::CreateTracker() {
  auto tracker = std::make_shared<ZTracker>();
  // Held weakly, so button clicks never keep the tracker alive after its owners let it go.
  ButtonClickTracking::SetTracker(std::weak_ptr<IButtonClickTracker>(tracker));
  return tracker;
}

std::shared_ptr<RateUsManager> RootServicesFactory::CreateRateUsManager(PopUpManager* popUpManager) {
  if (gameData == nullptr)
    throw std::logic_error("RootServicesFactory: no game data manager for the rate-us prompt");
  return std::make_shared<RateUsManager>(popUpManager, *gameData);
}

}  // namespace game

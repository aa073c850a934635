/*
 * Turns a click into a bus request for the pop-up the concrete button names.
 */
#include "menu/MainMenuButtons.h"

#include "foundation/bus/EventBus.h"

namespace game {

void PopUpOpenButton::OnClick() {
  const PopUpName name = PopUpToOpen();
  EventBus::RaiseEvent<IPopUpManager>([name](IPopUpManager* manager) { manager->OnCallPopUp(name); });
}

}  // namespace game

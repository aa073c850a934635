/*
 * Connects a screen controller's overridable steps to the events of the page changer it creates,
 * and disconnects them on destruction.
 */
#include "foundation/screens/GameScreenController.h"

#include <stdexcept>

namespace game {

void GameScreenController::Start() {
  GameScreen* screen = screenSettings.Get();
  if (screen == nullptr) throw std::logic_error("GameScreenController: no screen settings");
  // The constructor announces the changer on the bus before the handlers below are added, so an
  // event raised during that announcement does not reach this controller.
  screenPageChanger = std::make_unique<ScreenPageChanger>(*screen);
  ScreenPageChanger& c = *screenPageChanger;
  // Each event numbers its handlers separately, so an id is valid only for the event that returned
  // it; the slot order here must match OnDestroy.
  bindings_[0] = c.ScreenEntered().Add([this] { OnEnterScreen(); });
  bindings_[1] = c.ScreenLeft().Add([this] { OnLeftScreen(); });
  bindings_[2] = c.ScreenClosed().Add([this] { OnCloseScreen(); });
  bindings_[3] = c.PageRequested().Add([this](int i) { OnPage(i); });
  bindings_[4] = c.NextPageRequested().Add([this](int i) { OnNextPage(i); });
  bindings_[5] = c.PreviousPageRequested().Add([this](int i) { OnPreviousPage(i); });
}

void GameScreenController::OnDestroy() {
  // No changer exists if Start never ran or threw for want of a screen.
  if (!screenPageChanger) return;
  ScreenPageChanger& c = *screenPageChanger;
  c.ScreenEntered().Remove(bindings_[0]);
  c.ScreenLeft().Remove(bindings_[1]);
  c.ScreenClosed().Remove(bindings_[2]);
  c.PageRequested().Remove(bindings_[3]);
  c.NextPageRequested().Remove(bindings_[4]);
  c.PreviousPageRequested().Remove(bindings_[5]);
}

}  // namespace game

/*
 * Tracks the page within one screen and raises events when it moves. A step past either end
 * changes nothing and asks the caller, through the flag, to switch screens.
 */
#include "foundation/screens/ScreenPageChanger.h"

#include "foundation/bus/EventBus.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

// The fields already hold their defaults when the body runs, so a listener can read the changer or
// add handlers at once.
ScreenPageChanger::ScreenPageChanger(GameScreen& screen) : screenSettings(screen) {
  EventBus::RaiseEvent<IGameScreensController>([this](IGameScreensController* c) { c->AddScreenChanger(this); });
}

ScreenNames ScreenPageChanger::ScreenName() const { return screenSettings.ScreenName(); }
UpButtonsAllow ScreenPageChanger::DefaultButtonsAllow() const { return screenSettings.DefaultButtonsAllow(); }

void ScreenPageChanger::SetPage(int pageIndex) {
  currentPageIndex = pageIndex;
  pageRequested_.Invoke(pageIndex);
}

void ScreenPageChanger::SetNextPage(bool& isNeedSwitchScreen) {
  // With 3 pages, index 1 moves to 2; from 2, next is 3 and the flag is set instead.
  const int next = currentPageIndex + 1;
  // At or past the end: a page index set beyond the count must not keep walking forward.
  if (next >= pageCount_) {
    isNeedSwitchScreen = true;
    return;
  }
  // Stored before the event, so handlers that read CurrentIndex see the new page.
  currentPageIndex = next;
  nextPageRequested_.Invoke(next);
  isNeedSwitchScreen = false;
}

void ScreenPageChanger::SetPreviousPage(bool& isNeedSwitchScreen) {
  const int previous = currentPageIndex - 1;
  if (previous < 0) {
    isNeedSwitchScreen = true;
    return;
  }
  currentPageIndex = previous;
  previousPageRequested_.Invoke(previous);
  isNeedSwitchScreen = false;
}

void ScreenPageChanger::ResetScreen() {
  // The page count is kept, and no page event is raised for the return to 0.
  currentPageIndex = 0;
  screenClosed_.Invoke();
}

}  // namespace game

/*
 * Keeps one running page index across the ordered screens of a game mode. Init sets the mode,
 * counts the pages of the registered changers, places them and announces the allowed buttons. Next
 * and previous then let the current changer move and, when it asks for a switch, hand over to the
 * nearest registered neighbour. Changers have to be added before Init, which is where the total is
 * counted; they are kept as raw pointers and not owned.
 */
#include "dressup/flow/GameScreensController.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/IScreenBus.h"

namespace game {
namespace {

// Works on the enum as a bit mask: 0b0111 without 0b0010 gives 0b0101, and clearing a bit that is
// not set changes nothing.
UpButtonsAllow Without(UpButtonsAllow allow, UpButtonsAllow flag) {
  return static_cast<UpButtonsAllow>(static_cast<int>(allow) & ~static_cast<int>(flag));
}

const char* Name(ScreenNames screen) {
  switch (screen) {
    case ScreenNames::MainMenu:
      return "MainMenu";
    case ScreenNames::SkinCare:
      return "SkinCare";
    case ScreenNames::DressUp:
      return "DressUp";
    case ScreenNames::ScreenShot:
      return "ScreenShot";
    case ScreenNames::Podium:
      return "Podium";
  }
  return "?";
}

}  // namespace

GameScreensController::GameScreensController() {
  gameModeScreens[GameMode::Unknown] = {};
  gameModeScreens[GameMode::DressUp] = {ScreenNames::SkinCare, ScreenNames::DressUp, ScreenNames::ScreenShot};
  gameModeScreens[GameMode::InstaContestDressup] = {ScreenNames::DressUp};
  gameModeScreens[GameMode::InstaContestVote] = {ScreenNames::Podium};
  gameModeScreens[GameMode::CopyLook] = {ScreenNames::DressUp, ScreenNames::ScreenShot};
  gameModeScreens[GameMode::Dating] = {ScreenNames::SkinCare, ScreenNames::DressUp, ScreenNames::ScreenShot};
  // Every screen used by a mode above gets an entry, which is what lets the later at() lookups
  // succeed. MainMenu has none, so a changer for it is ignored by AddScreenChanger.
  for (ScreenNames s :
       {ScreenNames::SkinCare, ScreenNames::DressUp, ScreenNames::ScreenShot, ScreenNames::Podium}) {
    pagesCount[s] = 0;
    screenChangers[s] = nullptr;
  }
}

// A mode without an entry gets the empty list of Unknown. The reference points into the map, so
// the lists must not be changed while a caller walks one.
const std::vector<ScreenNames>& GameScreensController::GetScreensByMode(GameMode mode) const {
  auto it = gameModeScreens.find(mode);
  return it != gameModeScreens.end() ? it->second : gameModeScreens.at(GameMode::Unknown);
}

// A later changer for the same screen replaces the earlier one. Its page count is stored at once,
// but the total only changes at the next UpdateScreensCount.
void GameScreensController::AddScreenChanger(IScreenPageChanger* screenChanger) {
  if (screenChanger == nullptr) return;
  auto it = screenChangers.find(screenChanger->ScreenName());
  if (it == screenChangers.end()) return;
  it->second = screenChanger;
  pagesCount[it->first] = screenChanger->PageCount();
}

bool GameScreensController::InMode(ScreenNames screen) const {
  const auto& screens = GetScreensByMode(currentGameMode);
  return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

// Only registered screens of the current mode count. With 4 care pages, 3 dress-up pages and 1
// photo page the total is 8, so the last valid page index is 7.
void GameScreensController::UpdateScreensCount() {
  maxScreenIndex = 0;
  for (auto& [screen, changer] : screenChangers) {
    if (changer == nullptr) continue;
    if (InMode(screen)) {
      maxScreenIndex += changer->PageCount();
      pagesCount[screen] = changer->PageCount();
    } else {
      pagesCount[screen] = 0;
    }
  }
}

// Adds up the pages of the screens before this one: with 4 care and 3 dress-up pages, dress-up
// starts at 4 and the photo screen at 7. A screen outside the mode would give the full total.
int GameScreensController::GetScreenPageIndex(ScreenNames screen) const {
  int index = 0;
  for (ScreenNames s : GetScreensByMode(currentGameMode)) {
    if (s == screen) break;
    index += pagesCount.at(s);
  }
  return index;
}

void GameScreensController::OpenScreen(ScreenNames screen) const {
  const SreenSwitchAllowAction follow =
      currentGameMode == GameMode::DressUp ? SreenSwitchAllowAction::AllAds : SreenSwitchAllowAction::Nothing;
  IScreenController* switcher = EventBus::GetSubscribers<IScreenController>().FirstOrDefault();
  if (switcher == nullptr) {
    engine::PlatformLog::Warning(
        std::string("GameScreensController: nothing in the scene answers for the screen switch to ") +
        Name(screen));
    return;
  }
  // Not awaited, so the page index and the buttons move on without waiting for the switch to
  // finish.
  switcher->OpenScreen(screen, follow).Forget();
}

void GameScreensController::SetScreen(ScreenNames startScreen, int startInnerScreenIndex) {
  currentScreenChanger = screenChangers.count(startScreen) ? screenChangers.at(startScreen) : nullptr;
  for (ScreenNames s : GetScreensByMode(currentGameMode)) {
    if (s == startScreen) break;
    // Earlier screens are left on their last page, because SwitchScreen does not set a page
    // itself. With 4 care pages, going back from index 4 then shows care page 3, which matches
    // index 3.
    if (IScreenPageChanger* before = screenChangers.at(s)) before->SetPage(pagesCount.at(s) - 1);
  }
  if (currentScreenChanger != nullptr) {
    currentScreenChanger->SetPage(startInnerScreenIndex);
    currentScreenChanger->EnableScreen();
  }
  // Inner page 1 of dress-up after 4 care pages gives index 5.
  currentPageIndex = startInnerScreenIndex + GetScreenPageIndex(startScreen);
  OpenScreen(startScreen);
}

void GameScreensController::Init(GameMode gameMode, ScreenNames startScreen, int startInnerScreenIndex) {
  // The mode has to be set before counting, since the count and InMode both read it.
  currentGameMode = gameMode;
  UpdateScreensCount();
  // InMode is tested first so that a screen without an entry, such as MainMenu, never reaches
  // at(), which would throw.
  if (!InMode(startScreen) || screenChangers.at(startScreen) == nullptr) {
    // The game controller only starts modes on their own screens; a screen that is not in the game yet
    // falls back to the mode's first screen that is.
    const ScreenNames asked = startScreen;
    bool found = false;
    for (ScreenNames s : GetScreensByMode(gameMode)) {
      if (screenChangers.at(s) != nullptr) {
        startScreen = s;
        // The requested inner page belonged to the other screen, so the fallback starts from its
        // first page.
        startInnerScreenIndex = 0;
        found = true;
        break;
      }
    }
    engine::PlatformLog::Warning(
        std::string("GameScreensController: the start screen ") + Name(asked) +
        (found ? std::string(" is not in the game yet; starting on ") + Name(startScreen)
               : std::string(" is not in the game yet and no screen of the mode is")));
    if (!found) return;
  }
  SetScreen(startScreen, startInnerScreenIndex);
  RaiseScreenChanged();
}

// Does nothing when no mode is running, so it can be called twice. The mode is cleared after the
// loop because the loop finds its screens through it. Registered changers stay for the next Init.
void GameScreensController::Reset() {
  if (currentGameMode == GameMode::Unknown) return;
  for (ScreenNames s : GetScreensByMode(currentGameMode)) {
    if (IScreenPageChanger* changer = screenChangers.at(s)) changer->ResetScreen();
  }
  currentGameMode = GameMode::Unknown;
  currentScreenChanger = nullptr;
}

// Needs a current changer; both click handlers check that before calling.
bool GameScreensController::SwitchScreen(bool forward) {
  const auto& screens = GetScreensByMode(currentGameMode);
  const ScreenNames current = currentScreenChanger->ScreenName();
  auto at = std::find(screens.begin(), screens.end(), current);
  if (at == screens.end()) return false;
  // Screens of the mode that are not in the game yet are passed over.
  IScreenPageChanger* next = nullptr;
  ScreenNames nextScreen = current;
  if (forward) {
    for (auto it = std::next(at); it != screens.end() && next == nullptr; ++it) {
      next = screenChangers.at(*it);
      nextScreen = *it;
    }
  } else {
    // Steps back before looking, so the current screen itself is never picked. If dress-up has no
    // changer, going back from the photo screen passes over it to care.
    for (auto it = at; it != screens.begin() && next == nullptr;) {
      --it;
      next = screenChangers.at(*it);
      nextScreen = *it;
    }
  }
  // Leaves before anything is disabled, so a failed switch keeps the current screen as it was.
  if (next == nullptr) return false;
  currentScreenChanger->DisableScreen();
  currentScreenChanger = next;
  currentScreenChanger->EnableScreen();
  OpenScreen(nextScreen);
  return true;
}

void GameScreensController::OnNextButtonClick() {
  if (currentScreenChanger == nullptr) return;
  // The buttons are hidden on the last page; a request from there changes nothing.
  if (currentPageIndex + 1 >= maxScreenIndex) return;
  bool switchScreen = false;
  currentScreenChanger->SetNextPage(switchScreen);
  // The index only moves once the switch has succeeded, which keeps it in step with the page
  // shown.
  if (switchScreen && !SwitchScreen(true)) return;
  currentPageIndex += 1;
  RaiseScreenChanged();
}

void GameScreensController::OnPrevButtonClick() {
  if (currentScreenChanger == nullptr) return;
  if (currentPageIndex <= 0) return;
  bool switchScreen = false;
  currentScreenChanger->SetPreviousPage(switchScreen);
  if (switchScreen && !SwitchScreen(false)) return;
  currentPageIndex -= 1;
  RaiseScreenChanged();
}

// With 8 pages, index 0 loses Prev and Complete, index 3 loses Complete, and index 7 loses Next
// and Daiting. In a one-page mode index 0 is both first and last, so only Complete among these
// four can remain. Flags can only be taken away from the changer's defaults, never added.
UpButtonsAllow GameScreensController::GetButtonsAllow(const IScreenPageChanger* changer) const {
  UpButtonsAllow allow = changer != nullptr ? changer->DefaultButtonsAllow() : UpButtonsAllow::AllAllow;
  const bool last = currentPageIndex == maxScreenIndex - 1;
  if (currentPageIndex == 0) allow = Without(allow, UpButtonsAllow::Prev);
  if (last) allow = Without(allow, UpButtonsAllow::Next);
  if (!last) allow = Without(allow, UpButtonsAllow::Complete);
  if (last) allow = Without(allow, UpButtonsAllow::Daiting);
  return allow;
}

void GameScreensController::RaiseScreenChanged() const {
  const UpButtonsAllow allow = GetButtonsAllow(currentScreenChanger);
  EventBus::RaiseEvent<IGamePageChangeListener>(
      [allow](IGamePageChangeListener* l) { l->OnScreenChanged(allow); });
}

}  // namespace game

#pragma once
// What both instant-contest managers ask of the rest of the game over the bus: the application root's
// game and menu opening, the main menu's mode and loading circle, the pop-ups, the star points. A part
// that is not in the scene is logged and skipped.

#include <memory>
#include <optional>
#include <string>

#include "app/root/InstaContestTypes.h"
#include "app/state/DollData.h"
#include "foundation/popups/PopUp.h"
#include "menu/IMainMenuController.h"

namespace game::insta_contest {

/// Opens the podium in the game mode of the voting, with no doll (not awaited).
void OpenPodium();
/// Opens the main menu with every screen-switch action allowed (not awaited).
void OpenMainMenu();
void SetMenuMode(MenuMode mode);
void ShowMenuLoading();
void HideMenuLoading();
void CallPopUp(PopUpName name);
void ClosePopUp(PopUpName name);
/// The doll the dress-up screen is editing, copied; none without one.
std::optional<DollData> CurrentDollData();
/// The player's star points; 0 without a progress controller.
int CurrentProgress();
/// Raises the status to every listener.
void RaiseStatus(InstaContestMode mode, InstaContestStatus status);

}  // namespace game::insta_contest

namespace game {
class ProgressStatusText;
class IInstaContestManager;
}  // namespace game

namespace game::insta_contest {

/// The localised name of the carousel doll of that name; empty when the carousel has none.
std::string CarouselDollName(const std::string& dollName);
/// Shows the rank of that many star points; nothing without a progress controller.
void ShowRank(ProgressStatusText* text, int progressPoints);
/// The current manager of the scene's switch; null without one.
IInstaContestManager* CurrentManager();

}  // namespace game::insta_contest

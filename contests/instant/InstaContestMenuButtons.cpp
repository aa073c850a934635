/*
 * Turns clicks on two main-menu buttons into contest calls: one enters the online contest, the
 * other tells whichever manager is current to leave, or just logs a warning when there is none.
 */
#include "contests/instant/InstaContestMenuButtons.h"

#include "app/root/InstaContestTypes.h"
#include "contests/instant/IInstaContestManager.h"
#include "contests/instant/InstaContestSceneCalls.h"
#include "engine/platform/Log.h"

namespace game {

void MainMenuButtonEnterInstaContest::OnClick() {
  EnterInstaContest(InstaContestMode::Online);
}

void MainMenuButtonExitInstaContest::OnClick() {
  IInstaContestManager* current = insta_contest::CurrentManager();
  if (current == nullptr) {
    engine::PlatformLog::Warning(
        "MainMenuButtonExitInstaContest: no instant contest is current; nothing to leave");
    return;
  }
  current->OnExit();
}

}  // namespace game

#include "contests/instant/InstaContestMenuButtons.h"

#include "app/root/InstaContestTypes.h"
#include "contests/instant/InstaContestSwitchManagers.h"
#include "engine/platform/Log.h"

namespace game {

void MainMenuButtonEnterInstaContest::OnClick() {
  EnterInstaContest(InstaContestMode::Online);
}

void MainMenuButtonExitInstaContest::OnClick() {
  InstaContestSwitchManagers* managers = InstaContestSwitchManagers::Instance();
  IInstaContestManager* current = managers != nullptr ? managers->CurrentManager() : nullptr;
  if (current == nullptr) {
    engine::PlatformLog::Warning(
        "MainMenuButtonExitInstaContest: no instant contest is current; nothing to leave");
    return;
  }
  current->OnExit();
}

}  // namespace game

/*
 * Chooses which contest panel is visible from the selected tab and the contest's status, and
 * refreshes it once the server's data is in. Show picks a panel at once with whatever status is
 * known, then starts two unawaited chains: one waits for the data and switches again, the other
 * asks for the pending reward a frame later. The chains hold a Ref to the pop-up and look it up
 * again after a wait, since it may be destroyed meanwhile. Close releases the panels but keeps the
 * object for the next Show.
 */
#include "contests/weekly/ContestPopUp.h"

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "foundation/bus/EventBus.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {

// `contestManager` has to be set before this runs, because the panels are handed it here.
void ContestPopUp::Awake() {
  if (UpPanelController* tabs = upPanelController.Get()) {
    tabs->_onFashionWeekendClick = [this] { OnFashionWeekendClick(); };
    tabs->_onLeaderBoardButton = [this] { OnLeaderboardClick(); };
  }
  if (Leaderboard* board = leaderboardPanel.Get()) board->Init(contestManager);
  if (ChooseDollPanel* entry = chooseDollPanel.Get()) entry->Init(contestManager);
  if (VotePanel* vote = votePanel.Get()) vote->Init(contestManager, this);
}

ContestPanel ContestPopUp::GetPanelStateForGroup(ContestPanelGroup group) const {
  if (group == ContestPanelGroup::Leaderboard) return ContestPanel::Leaderboard;
  // A status not loaded yet counts as not active, so the entry panel is the choice until the
  // server answers; the same goes for a missing manager.
  const bool active =
      contestManager != nullptr && contestManager->ContestData().ContestStatus == ContestStatus::Active;
  return active ? ContestPanel::Vote : ContestPanel::ChooseDoll;
}

void ContestPopUp::SetPanelGroup(ContestPanelGroup group) {
  if (PanelsController* panels = panelsController.Get())
    panels->SwitchPanel(GetPanelStateForGroup(group), false);
  // The callback is left out because the panel has just been switched above.
  if (UpPanelController* tabs = upPanelController.Get()) tabs->SetGroup(group, false);
}

void ContestPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  SetPanelGroup(ContestPanelGroup::FashionWeekend);
  AwaitServerDataLoadingAndRestart(this).Forget();
  DefferTryGiveAward(this).Forget();
}

engine::Task<void> ContestPopUp::AwaitServerDataLoadingAndRestart(engine::Ref<ContestPopUp> self) {
  ContestPopUp* popUp = self.Get();
  if (popUp == nullptr || popUp->contestManager == nullptr) co_return;
  contests::IContestManager* manager = popUp->contestManager;
  auto ready = [manager] {
    return manager->ContestData().StatusLoaded() && manager->ContestData().ContestantsLoaded();
  };
  // With the contest turned off the data is not waited for, so the circle does not start.
  if (!manager->EnableContest() || ready()) co_return;
  if (LoadingCircleRotationUI* circle = popUp->loadingCircleRotationUI.Get()) circle->StartRotate();
  // A destroyed pop-up ends the wait too, and it is tested first so that the manager is not asked
  // on its behalf.
  auto until = [self, ready] { return self.Get() == nullptr || ready(); };
  co_await engine::WaitUntil(until);
  popUp = self.Get();
  if (popUp == nullptr) co_return;
  if (LoadingCircleRotationUI* circle = popUp->loadingCircleRotationUI.Get()) circle->StopRotateAndHide();
  if (PanelsController* panels = popUp->panelsController.Get()) {
    // Forced, because the right panel may already be the active one. If Show chose ChooseDoll
    // while the status was None and the contest turns out not to be Active, an unforced switch
    // would do nothing and the panel would not be shown again with the loaded data.
    panels->SwitchPanel(popUp->GetPanelStateForGroup(ContestPanelGroup::FashionWeekend), true);
  }
}

engine::Task<void> ContestPopUp::DefferTryGiveAward(engine::Ref<ContestPopUp> self) {
  // The frame's pause lets Show finish before the reward check.
  co_await engine::NextFrame();
  ContestPopUp* popUp = self.Get();
  if (popUp != nullptr && popUp->contestManager != nullptr) popUp->contestManager->TryToGiveReward();
}

void ContestPopUp::OnFashionWeekendClick() {
  if (PanelsController* panels = panelsController.Get()) {
    panels->SwitchPanel(GetPanelStateForGroup(ContestPanelGroup::FashionWeekend), false);
  }
}

void ContestPopUp::OnLeaderboardClick() {
  LeaderboardChain(this).Forget();
}

engine::Task<void> ContestPopUp::LeaderboardChain(engine::Ref<ContestPopUp> self) {
  ContestPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  // The panel is switched only after the contestants request ends, so the previous one stays
  // visible under the loading circle.
  auto update = popUp->UpdateContestData();
  co_await update;
  popUp = self.Get();
  if (popUp == nullptr) co_return;
  if (PanelsController* panels = popUp->panelsController.Get())
    panels->SwitchPanel(ContestPanel::Leaderboard, false);
}

engine::Task<void> ContestPopUp::UpdateContestData() {
  // Without a known contest there is nothing to request; LeaderboardChain then goes straight on to
  // the leaderboard.
  if (contestManager == nullptr || contestManager->ContestData().ContestStatus == ContestStatus::None)
    co_return;
  // Taken before the wait: afterwards `this` may no longer exist, so members are reached through
  // the Ref alone.
  engine::Ref<ContestPopUp> self = this;
  if (LoadingCircleRotationUI* circle = loadingCircleRotationUI.Get()) circle->StartRotate();
  auto update = contestManager->UpdateContestantsData();
  co_await update;
  if (ContestPopUp* popUp = self.Get()) {
    if (LoadingCircleRotationUI* circle = popUp->loadingCircleRotationUI.Get()) circle->StopRotateAndHide();
  }
}

void ContestPopUp::OnInfoButtonClicked() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnCallPopUp(PopUpName::ContestInfo); });
}

void ContestPopUp::OnChooseDollClicked() {
  Close();
  EventBus::RaiseEvent<IMoveCoroutineController>(
      [](IMoveCoroutineController* c) { c->StartMoveOnStartGame(); });
}

void ContestPopUp::Close() {
  PopUp::Close();
  if (Leaderboard* board = leaderboardPanel.Get()) board->Release();
  if (ChooseDollPanel* entry = chooseDollPanel.Get()) entry->Release();
  if (VotePanel* vote = votePanel.Get()) vote->Release();
  // Forgetting the active panel matters for the next Show: its unforced switch would otherwise
  // take the same panel as already shown and skip it.
  if (PanelsController* panels = panelsController.Get()) panels->Release();
  gameObject().SetActive(false);
}

}  // namespace game

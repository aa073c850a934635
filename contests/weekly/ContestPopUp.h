#pragma once
// The weekly contest's main pop-up: the fashion-weekend tab (vote while the contest is voted on, enter a
// doll while it takes entries) and the leaderboard tab, a loading circle until the server's status and
// contestants are in, the pending reward check, and the rules pop-up (contests/weekly/ContestInfo.h).

#include "contests/weekly/ChooseDollPanel.h"
#include "contests/weekly/ContestInfo.h"
#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/IContestManager.h"
#include "contests/weekly/Leaderboard.h"
#include "contests/weekly/VotePanel.h"
#include "foundation/buttons/LoadingCircleRotationUI.h"
#include "foundation/popups/PopUp.h"

namespace game {

class ContestPopUp final : public engine::ComponentT<ContestPopUp, PopUp> {
 public:
  ContestPopUp() { popUpName = PopUpName::Contest; }

  engine::Ref<PanelsController> panelsController;
  engine::Ref<UpPanelController> upPanelController;
  engine::Ref<Leaderboard> leaderboardPanel;
  engine::Ref<VotePanel> votePanel;
  engine::Ref<ChooseDollPanel> chooseDollPanel;
  engine::Ref<LoadingCircleRotationUI> loadingCircleRotationUI;
  contests::IContestManager* contestManager = nullptr;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;

  void SetPanelGroup(ContestPanelGroup group);
  ContestPanel GetPanelStateForGroup(ContestPanelGroup group) const;
  engine::Task<void> UpdateContestData();
  void OnLeaderboardClick();
  void OnFashionWeekendClick();
  void OnInfoButtonClicked();
  void OnCloseButtonClicked() { Close(); }
  void OnChooseDollClicked();

 protected:
  void Awake() override;

 private:
  static engine::Task<void> AwaitServerDataLoadingAndRestart(engine::Ref<ContestPopUp> self);
  static engine::Task<void> DefferTryGiveAward(engine::Ref<ContestPopUp> self);
  static engine::Task<void> LeaderboardChain(engine::Ref<ContestPopUp> self);
};

}  // namespace game

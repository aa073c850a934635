#pragma once
// The pop-up that hands over the pet a finished contest gave, with the contest's standings beneath it.

#include "contests/weekly/IContestManager.h"
#include "contests/weekly/Leaderboard.h"
#include "foundation/popups/PopUp.h"

namespace game {

class GiveContestRewardPopUp final : public engine::ComponentT<GiveContestRewardPopUp, PopUp> {
 public:
  GiveContestRewardPopUp() { popUpName = PopUpName::GiveContestReward; }

  engine::Ref<engine::GameObject> preloader;
  engine::Ref<engine::GameObject> parentForPet;
  engine::Ref<TMPProWithFont> petText;
  engine::Ref<ContestansListView> contestansList;
  contests::IContestManager* contestManager = nullptr;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override { gameObject().SetActive(true); }
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
  }
  /// The pet shown by the last opening (-1 before).
  int ShownPetId() const { return shownPetId_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> LoadPet(engine::Ref<GiveContestRewardPopUp> self);
  bool loading_ = false;
  int shownPetId_ = -1;
};

}  // namespace game

/*
 * Loops on the stored answers rather than on the pop-up's result, so both are read again after
 * each close.
 */
#include "menu/PrivacyCheck.h"

#include "app/prefs/GameDataManager.h"

namespace game {

engine::Task<void> PrivacyCheck(GameDataManager& gameData, IPopUpManager& popUps) {
  while (!(gameData.CheckPrivacyPolicy() && gameData.AgeObtained())) {
    PopUp* popUp = popUps.OnCallPopUp(PopUpName::PrivacyPolicyPopUp);
    engine::Task<void> closed = popUp->GetAwaitClosingTask();
    co_await closed;
  }
}

}  // namespace game

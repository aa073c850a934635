/*
 * Passes the player's age answer between the game data and the age question, and lets the start-up
 * wait on the tracking status. Both components are bus subscribers only between OnEnable and
 * OnDisable.
 */
#include "services/privacy/PrivacyServices.h"

#include "app/prefs/GameDataManager.h"
#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUp.h"

namespace game {

void ChildAgreement::OnEnable() {
  EventBus::Subscribe(this);
}
void ChildAgreement::OnDisable() {
  EventBus::Unsubscribe(this);
}

void ChildAgreement::OnSetAge(AgeStatus status) {
  ageStatus_ = status;
  if (gameData != nullptr) gameData->OnAgeConfirmation(status);
}

void ChildAgreement::IfRequiredCheckAge() {
  if (gameData != nullptr) ageStatus_ = gameData->CheckAgeConfirmation();
  // The stored answer has just overwritten the one in memory; without gameData, the last value
  // given to OnSetAge decides.
  if (ageStatus_ == AgeStatus::None && popUpManager != nullptr)
    popUpManager->OnCallPopUp(PopUpName::AgeConfirm);
}

void ATTManager::OnEnable() {
  EventBus::Subscribe(this);
}
void ATTManager::OnDisable() {
  EventBus::Unsubscribe(this);
}

// StatusReceived is constantly true here, so the early return is taken and no frame is waited.
engine::Task<void> ATTManager::CheckTrackingStatus() {
  if (StatusReceived()) co_return;
  std::function<bool()> received = [this] { return StatusReceived(); };
  co_await engine::WaitUntil(received);
}

}  // namespace game

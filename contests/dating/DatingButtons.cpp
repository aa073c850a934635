/*
 * Turns snapshots of the challenge's status into what the date buttons show and which pop-up a
 * click opens. Between OnEnable and OnDisable a controller is subscribed to the event bus; an
 * update starts a detached Refresh, which waits for the boy's data and then writes status and
 * sprite into its button. The component can be destroyed during that wait, so both refreshes ask
 * their reference again afterwards. The button keeps the last status written to it, and a click
 * reads that instead of asking the manager.
 */
#include "contests/dating/DatingButtons.h"

#include "contests/dating/DailyChallengeManager.h"
#include "engine/async/OperationCanceledException.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUp.h"

namespace DailyChallenge {
namespace {

void Open(game::PopUpName name) {
  game::EventBus::RaiseEvent<game::IPopUpManager>([name](game::IPopUpManager* m) { m->OnCallPopUp(name); });
}

// A null object is skipped, so a button may be set up without one of its icons.
void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// A null preview is stored too and clears the old picture; without an image the call does nothing.
void AbstractOpenDatingWindowButton::SetBoyPreview(std::shared_ptr<engine::Sprite> preview) {
  if (engine::Image* image = boyPreview.Get()) image->sprite = std::move(preview);
}

void AbstractOpenDatingWindowButton::OnClick() {
  // The status last given to the button decides: waiting leads to the countdown pop-up, any other
  // value to the date pop-up.
  Open(datingStatus == DatingStatus::WaitingForNextDate ? game::PopUpName::DailyDatingChallengeTimer
                                                        : game::PopUpName::DailyDatingChallenge);
}

// Switches off all three marks. SetDatingStatus only switches marks on, so this must run before
// it, or marks of the previous status would stay lit.
void MainMenuOpenDatingWindowButton::ResetElementsCondition() {
  SetShown(mailIcon.Get(), false);
  SetShown(notificationIcon.Get(), false);
  if (NewDatingChallengeTimer* timer = datingTimer.Get()) timer->gameObject().SetActive(false);
}

void MainMenuOpenDatingWindowButton::SetDatingStatus(DatingStatus status) {
  datingStatus = status;
  // A waiting button shows the timer, a ready date shows mail and notification, and a date under
  // way shows mail alone.
  switch (status) {
    case DatingStatus::WaitingForNextDate:
      if (NewDatingChallengeTimer* timer = datingTimer.Get()) timer->gameObject().SetActive(true);
      break;
    case DatingStatus::CurrentDateReady:
      SetShown(mailIcon.Get(), true);
      SetShown(notificationIcon.Get(), true);
      break;
    case DatingStatus::OnDate:
      SetShown(mailIcon.Get(), true);
      break;
    case DatingStatus::NotDefined:
      break;
  }
}

void MainMenuButtonQuitDatingMode::OnClick() {
  if (DailyChallengeManager* manager = DailyChallengeManager::Existing()) manager->DatingChallengeQuit();
}

// --- the main menu's button ---

void MainMenuOpenDatingWindowButtonController::OnEnable() {
  // The flag pairs one subscription with one removal, even if enabling is repeated.
  if (subscribed_) return;
  game::EventBus::Subscribe(this);
  subscribed_ = true;
}

void MainMenuOpenDatingWindowButtonController::OnDisable() {
  if (!subscribed_) return;
  game::EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void MainMenuOpenDatingWindowButtonController::ToggleDatingButton(bool isOn) {
  if (MainMenuOpenDatingWindowButton* button = datingButton.Get()) button->gameObject().SetActive(isOn);
}

void MainMenuOpenDatingWindowButtonController::OnDatingChallengeStatusUpdate(
    std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) {
  Refresh(this, std::move(datingChallengeInfo)).Forget();
}

engine::Task<void> MainMenuOpenDatingWindowButtonController::Refresh(
    engine::Ref<MainMenuOpenDatingWindowButtonController> self,
    std::shared_ptr<game::DatingInfoResponse> info) {
  // Without a snapshot or a defined status there is no boy to load, so the button is hidden at
  // once.
  if (!info || info->DatingStatus == DatingStatus::NotDefined) {
    self->ToggleDatingButton(false);
    co_return;
  }
  // The waiting button already shows the boy of the next date.
  std::shared_ptr<game::DatingInfoHolder> holder =
      info->DatingStatus == DatingStatus::WaitingForNextDate ? info->NextDatingInfo : info->CurrentDatingInfo;
  // Done before the wait, so marks of the old status do not linger while the date loads.
  if (MainMenuOpenDatingWindowButton* button = self->datingButton.Get()) button->ResetElementsCondition();
  std::shared_ptr<const game::DatingChallengeInfo> date = co_await holder->GetDatingChallengeInfo();
  // The component may be gone by now; the pointer has to be fetched anew after the wait.
  MainMenuOpenDatingWindowButtonController* controller = self.Get();
  if (controller == nullptr) co_return;
  controller->ToggleDatingButton(true);
  if (MainMenuOpenDatingWindowButton* button = controller->datingButton.Get()) {
    button->SetDatingStatus(info->DatingStatus);
    // When no date could be had, the button still appears with its status, but with an empty
    // picture.
    button->SetBoyPreview(date ? game::BoySprite(*date) : nullptr);
  }
}

// --- the game screens' button ---

void GameOpenDatingWindowButtonController::OnEnable() {
  if (subscribed_) return;
  game::EventBus::Subscribe(this);
  subscribed_ = true;
}

void GameOpenDatingWindowButtonController::OnDisable() {
  if (!subscribed_) return;
  game::EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void GameOpenDatingWindowButtonController::ToggleDatingButton(bool isOn) {
  GameOpenDatingWindowButton* button = datingButton.Get();
  if (button == nullptr) return;
  // The caller's wish alone is not enough: isOn shows the button only if the stored snapshot says
  // OnDate. With no snapshot yet, ToggleDatingButton(true) keeps it hidden.
  const bool onDate =
      currentDatingChallengeInfo && currentDatingChallengeInfo->DatingStatus == DatingStatus::OnDate;
  button->gameObject().SetActive(isOn && onDate);
}

void GameOpenDatingWindowButtonController::OnDatingChallengeStatusUpdate(
    std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) {
  Refresh(this, std::move(datingChallengeInfo)).Forget();
}

engine::Task<void> GameOpenDatingWindowButtonController::Refresh(
    engine::Ref<GameOpenDatingWindowButtonController> self, std::shared_ptr<game::DatingInfoResponse> info) {
  if (!info) {
    self->ToggleDatingButton(false);
    co_return;
  }
  // Stored before the wait, because ToggleDatingButton judges by this field and not by the info
  // held in this call.
  self->currentDatingChallengeInfo = info;
  if (info->DatingStatus != DatingStatus::OnDate) {
    self->ToggleDatingButton(false);
    co_return;
  }
  std::shared_ptr<game::DatingInfoHolder> holder = info->CurrentDatingInfo;
  std::shared_ptr<const game::DatingChallengeInfo> date = co_await holder->GetDatingChallengeInfo();
  GameOpenDatingWindowButtonController* controller = self.Get();
  if (controller == nullptr) co_return;
  // The newest snapshot decides: a status change during the wait leaves the button hidden.
  controller->ToggleDatingButton(true);
  if (GameOpenDatingWindowButton* button = controller->datingButton.Get()) {
    // Only an OnDate snapshot gets this far, so the status is fixed, and a click leads to the date
    // pop-up.
    button->SetDatingStatus(DatingStatus::OnDate);
    button->SetBoyPreview(date ? game::BoySprite(*date) : nullptr);
  }
}

}  // namespace DailyChallenge

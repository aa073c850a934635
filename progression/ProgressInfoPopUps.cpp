/*
 * Fills the progress pop-ups when they are shown and hides them again on close. They are not
 * destroyed on close, so the same objects come back and must not carry over what the last showing
 * left. The points pop-up gets its reward from a coroutine tied to one showing by a cancellation
 * token, while the status pop-up reads ProgressController afresh on each Show. Both Show and Close
 * call the PopUp base before switching the game object.
 */
#include "progression/ProgressInfoPopUps.h"

#include <exception>

#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IPreviewItemController.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/ListContentUpdater.h"
#include "foundation/localization/ILocalizationManager.h"
#include "progression/ProgressController.h"

namespace game {

void ProgressPointsInfoPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  // A second Show without a Close cancels the lookup still under way, so only the latest one fills
  // the pop-up.
  if (setItemTokenSource_) setItemTokenSource_->Cancel();
  setItemTokenSource_ = std::make_shared<engine::CancellationTokenSource>();
  TrySetReward(setItemTokenSource_->Token()).Forget();
}

engine::Task<void> ProgressPointsInfoPopUp::TrySetReward(engine::CancellationToken token) {
  if (engine::GameObject* loading = preloader.Get()) loading->SetActive(true);
  // The kept reward is answered at once; the wait is one frame, so a close in between is seen.
  std::shared_ptr<RewardData> reward;
  if (RewardsController* rewards = rewardsController.Get()) reward = rewards->GetPresavedReward();
  // Members are read directly only before the wait; afterwards everything goes through this Ref,
  // as the pop-up may have been destroyed.
  engine::Ref<ProgressPointsInfoPopUp> self = this;
  co_await engine::NextFrame(token);
  // Close or a newer Show has cancelled this lookup. Going on would switch a reward variant on in
  // a pop-up that is already closed.
  if (token.IsCancellationRequested()) co_return;
  ProgressPointsInfoPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  if (engine::GameObject* loading = popUp->preloader.Get()) loading->SetActive(false);
  if (reward) {
    if (engine::Image* image = popUp->rewardItemImage.Get()) {
      image->sprite = reward->Preview;
      image->preserveAspect = true;
    }
    if (engine::GameObject* known = popUp->presavedRewardVariant.Get()) known->SetActive(true);
  } else if (engine::GameObject* unknown = popUp->unknownRewardVariant.Get()) {
    unknown->SetActive(true);
  }
}

void ProgressPointsInfoPopUp::Close() {
  PopUp::Close();
  if (setItemTokenSource_) setItemTokenSource_->Cancel();
  setItemTokenSource_.reset();
  // Both variants go off here because TrySetReward only switches one on. Otherwise a showing with
  // a known reward after one without would display both.
  if (engine::GameObject* known = presavedRewardVariant.Get()) known->SetActive(false);
  if (engine::GameObject* unknown = unknownRewardVariant.Get()) unknown->SetActive(false);
  gameObject().SetActive(false);
  if (engine::Image* image = rewardItemImage.Get()) image->sprite.reset();
}

void NextStarAndStatusElement::SetStatus(int current, const ProgressStatus* progressStatus) {
  if (progressStatus == nullptr) return;
  if (ProgressStatusText* text = status.Get()) text->SetStatus(progressStatus);
  if (engine::Text* count = starsCount.Get()) count->text = std::to_string(progressStatus->StartValue);
  // Reaching the start value exactly counts as completed: with a start of 100, a total of 100
  // shows the completed mark and 99 the other. The two conditions are opposites, so one mark is on
  // at a time.
  if (engine::GameObject* done = completed.Get()) done->SetActive(current >= progressStatus->StartValue);
  if (engine::GameObject* notDone = incompleted.Get())
    notDone->SetActive(current < progressStatus->StartValue);
}

void ProgressStatusInfoPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  SetStatusText();
  SetNextProgressList();
}

void ProgressStatusInfoPopUp::SetStatusText() {
  TMPProWithFont* text = conditionText.Get();
  ProgressController* controller = progressController.Get();
  if (text == nullptr || controller == nullptr) return;
  const ProgressStatus* next = controller->NextProgressStatus();
  // With the next start at 200 and a total of 150, 50 stars are needed. At the last status the
  // controller gives the current one as next, so 200 - 250 = -50 and the line is hidden.
  const int needed = next != nullptr ? next->StartValue - controller->CurrentProgress() : 0;
  text->gameObject().SetActive(needed > 0);
  if (needed <= 0) return;
  std::string format = EARN_STARS_KEY;
  EventBus::RaiseEvent<ILocalizationManager>(
      [&format](ILocalizationManager* l) { format = l->GetText(EARN_STARS_KEY); });
  // A translated text that Format rejects with an exception is shown unformatted, so the player
  // still gets a line.
  try {
    text->SetText(Format(format, needed));
  } catch (const std::exception&) {
    text->SetText(format);
  }
}

// Rows are built from start values alone, and each looks its status up again by that number.
// Statuses therefore need distinct start values for each to get its own row.
void ProgressStatusInfoPopUp::SetNextProgressList() {
  engine::GameObject* list = allStatusesList.Get();
  ProgressController* controller = progressController.Get();
  if (list == nullptr || controller == nullptr) return;
  const int current = controller->CurrentProgress();
  const std::vector<int32_t> starts = controller->GetProgressThresholds();
  ListContentUpdater::UpdateContent<NextStarAndStatusElement>(
      list->transform(), starts, [controller, current](const int32_t& start, NextStarAndStatusElement* row) {
        row->SetStatus(current, controller->GetProgressStatusByProgress(start));
      });
}

void ProgressStatusInfoPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
}

void ProgressRewardHelpPopUp::Start() {
  // Start can run more than once, from the engine and from Show. The flag prevents a second
  // listener, which would run Close twice per click; a missing button leaves it false, so the next
  // Show tries again.
  if (bound_) return;
  DefaultAnimatedButton* close = closeButton.Get();
  if (close == nullptr) return;
  bound_ = true;
  engine::Ref<ProgressRewardHelpPopUp> self = this;
  close->onClick().AddListener([self] {
    if (ProgressRewardHelpPopUp* popUp = self.Get()) popUp->Close();
  });
}

void ProgressRewardHelpPopUp::Show() {
  // Binds the close button even if the engine has not run Start yet.
  Start();
  PopUp::Show();
  gameObject().SetActive(true);
}

void ProgressRewardHelpPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
  // Goes out on every close, whether by the button or by a caller, so the item preview is
  // withdrawn along with the help.
  EventBus::RaiseEvent<IPreviewItemController>(
      [](IPreviewItemController* panel) { panel->OnRemoveLastItemPreview(); });
}

void ProgressRewardHelpPopUp::SetItemId(int id) {
  if (id != _currentItemId) _currentItemId = id;
}

}  // namespace game

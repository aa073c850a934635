/*
 * Holds the opening and closing steps that derived pop-ups build on, and the names' texts. Show
 * creates a completion source, Close reports to the pop-up manager over the event bus and then
 * completes that source. Visibility is not changed here.
 */
#include "foundation/popups/PopUp.h"

#include "foundation/bus/EventBus.h"

namespace game {

void PopUp::Show() {
  transform().SetLocalPosition({0, 0, 0});
  // A second Show while open keeps the source, so tasks handed out earlier still complete at the
  // next Close.
  if (!awaitClosingPopup) awaitClosingPopup.emplace();
}

void PopUp::Close() {
  // The manager is told first, so whoever awaits the closing resumes after its bookkeeping is
  // done.
  EventBus::RaiseEvent<IPopUpManager>([this](IPopUpManager* m) { m->OnClosePopUp(this); });
  if (awaitClosingPopup) {
    // Emptying the member before completing lets resumed code show the pop-up again with a fresh
    // source that this Close does not touch.
    engine::CompletionSource<void> source = std::move(*awaitClosingPopup);
    awaitClosingPopup.reset();
    source.TrySetResult();
  }
}

engine::Task<void> PopUp::GetAwaitClosingTask() const {
  if (!awaitClosingPopup) return engine::Task<void>::Completed();
  return awaitClosingPopup->Task();
}

const char* PopUpNameText(PopUpName name) {
  // A new enumerator also needs an entry in this list. A value with none, such as the unused
  // number 4, falls through to the empty text.
  switch (name) {
#define GAME_POPUP_NAME(n) \
  case PopUpName::n:       \
    return #n;
    GAME_POPUP_NAME(None) GAME_POPUP_NAME(PrivacyPolicyPopUp) GAME_POPUP_NAME(SettingsPopUp)
    GAME_POPUP_NAME(StartOverPopUp) GAME_POPUP_NAME(FailConnection) GAME_POPUP_NAME(Contest)
    GAME_POPUP_NAME(ContestInfo) GAME_POPUP_NAME(ChooseDoll) GAME_POPUP_NAME(FullScreenAd) GAME_POPUP_NAME(AgeConfirm)
    GAME_POPUP_NAME(DailyDatingChallenge) GAME_POPUP_NAME(DailyDatingChallengeTimer) GAME_POPUP_NAME(GalleryPanel)
    GAME_POPUP_NAME(ContestReward) GAME_POPUP_NAME(GiveContestReward) GAME_POPUP_NAME(ProgressReward)
    GAME_POPUP_NAME(ProgressRewardHelpPopup) GAME_POPUP_NAME(ProgressStatusInfo) GAME_POPUP_NAME(ProgressPointsInfo)
    GAME_POPUP_NAME(ICEvaluateDoll) GAME_POPUP_NAME(ICResultTable) GAME_POPUP_NAME(ICServerRequest)
    GAME_POPUP_NAME(LoadingProgress) GAME_POPUP_NAME(DressLikeWinner) GAME_POPUP_NAME(ConfirmationExitGame)
    GAME_POPUP_NAME(ConfirmationDeleteDoll) GAME_POPUP_NAME(RateUs) GAME_POPUP_NAME(StickersDollSets)
#undef GAME_POPUP_NAME
  }
  return "";
}

}  // namespace game

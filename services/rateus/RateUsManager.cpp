/*
 * Counts reward claims and, at certain counts, asks a yes/no question whose yes leads to the store
 * review. Track drives it: it raises the stored count, then starts TryShowRateUs, which checks the
 * count, waits for the answer and runs the review through NativeRateUs. That in turn calls the
 * configured service's request step and then its launch step, where an empty optional means
 * success.
 */
#include "services/rateus/RateUsManager.h"

#include "app/prefs/GameDataManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUp.h"

namespace game {

engine::Task<std::optional<int>> StorePageReviewService::RequestReviewFlow() {
  // The address is checked before anything opens; -1 marks a refusal here and -2 a failed opening
  // in LaunchReviewFlow, so the logged code tells which it was.
  if (!SafeUrlOpener::IsAllowed(storePageUrl_)) co_return -1;
  co_return std::nullopt;
}

engine::Task<std::optional<int>> StorePageReviewService::LaunchReviewFlow() {
  if (!opener_.Open(storePageUrl_)) co_return -2;
  co_return std::nullopt;
}

engine::Task<bool> NativeRateUs::RequestAndroidReview() {
  // The pointer is copied so that both steps use one service even if Configure runs during an
  // await.
  IReviewService* service = service_;
  if (service == nullptr) co_return false;
  const std::optional<int> requestError = co_await service->RequestReviewFlow();
  if (requestError) {
    DebugLog::LogErrorFormat("[NativeRateUs] RequestReviewFlow error: {0}", *requestError);
    co_return false;
  }
  const std::optional<int> launchError = co_await service->LaunchReviewFlow();
  if (launchError) {
    DebugLog::LogErrorFormat("[NativeRateUs] LaunchReviewFlow error: {0}", *launchError);
    co_return false;
  }
  co_return true;
}

RateUsManager::RateUsManager(IPopUpManager* popUpManager, GameDataManager& gameData)
    : popUpManager(popUpManager), gameData_(gameData) {
  EventBus::Subscribe(this);
}

// Clearing the shared flag tells a TryShowRateUs still waiting on the player that its manager is
// gone.
RateUsManager::~RateUsManager() {
  *alive_ = false;
  EventBus::Unsubscribe(this);
}

void RateUsManager::IncrementCounter(RateUsTrigger trigger) {
  if (trigger == RateUsTrigger::RewardClimed) gameData_.IncrementRateUsRewardsClimedCount();
}

void RateUsManager::Track(RateUsTrigger trigger) {
  IncrementCounter(trigger);
  TryShowRateUs().Forget();
}

bool RateUsManager::HasReachedThreshold() const {
  const int n = gameData_.GetRateUsRewardsClimedCount();
  // With 2 and 5 the counts 2, 7 and 12 pass: 7 gives (7 - 2) % 5 = 0, while 5 gives 3 and fails.
  return n >= CLAIMS_TO_FIRST_SHOW && (n - CLAIMS_TO_FIRST_SHOW) % CLAIMS_BETWEEN_SHOWS == 0;
}

engine::Task<void> RateUsManager::TryShowRateUs() {
  if (!NativeRateUs::Available() || gameData_.IsRateUsCompleted()) co_return;
  if (!HasReachedThreshold()) co_return;
  if (popUpManager == nullptr) co_return;
  // This copy keeps the flag readable after the manager is destroyed; members may be touched after
  // an await only once it has been checked.
  std::shared_ptr<bool> alive = alive_;
  PopUp* popUp = popUpManager->OnCallPopUp(PopUpName::RateUs);
  auto* question = dynamic_cast<IConfirmationPopUp*>(popUp);
  if (question == nullptr)
    throw std::logic_error("RateUsManager: the RateUs pop-up is not a yes/no question");
  const bool yes = co_await question->Confirmation();
  if (!yes || !*alive) co_return;
  const bool reviewed = co_await NativeRateUs::RequestReviewAsync();
  // Completion is stored only after a successful review, so a refusal or a failed launch leaves
  // later prompts possible.
  if (reviewed && *alive) gameData_.SetRateUsCompleted();
}

}  // namespace game

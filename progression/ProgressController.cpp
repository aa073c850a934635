/*
 * Adds awards to the star total, works out the matching status and awaits at most one overlay per
 * award before telling the listeners. The TryAward methods decide whether points are due, and
 * Award then starts AwardRoutine, where UpdateProgress stores the total and sets statusChanged_,
 * the flag that picks the overlay. Init has to run first, as it loads the total and the status
 * that UpdateProgress compares against.
 */
#include "progression/ProgressController.h"

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/NewProgressStatusAnimation.h"

namespace game {
namespace {

engine::Task<void> Done() {
  co_return;
}

}  // namespace

void ProgressController::Awake() {
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void ProgressController::OnDestroy() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void ProgressController::Init() {
  currentProgress_ = gameData != nullptr ? gameData->GetDollStar() : 0;
  // Starting level with the current total keeps the loaded stars from looking like a fresh gain.
  previousProgress_ = currentProgress_;
  progressStatus_ = progressStatusConfig ? progressStatusConfig->GetStatusFor(currentProgress_) : nullptr;
  const ::game::ProgressStatus* next =
      progressStatusConfig ? progressStatusConfig->GetNextStatus(currentProgress_) : nullptr;
  // When the table has no next status this falls back to the current one, so readers see a start
  // value that is already reached rather than null.
  nextProgressStatus_ = next != nullptr ? next : progressStatus_;
  statusChanged_ = false;
  if (progressStatus_ == nullptr) {
    engine::PlatformLog::Error("ProgressController: there is no status table; the star total has no status");
  }
  if (AwardProgressAnimation* overlay = awardProgressAnimation.Get()) overlay->InitProgress(*this);
  // Comes last, so listeners read finished state. A listener added later is not called until the
  // next change.
  RaiseProgressChanged();
}

void ProgressController::StoreTotal() {
  if (gameData != nullptr) gameData->SetDollStar(currentProgress_);
}

void ProgressController::UpdateProgress(int points) {
  // Cleared before the early returns below, so an award that keeps the status does not report the
  // previous rank-up again.
  statusChanged_ = false;
  currentProgress_ += points;
  // The total reaches game data before any overlay is awaited, so an overlay cut short does not
  // cost the points.
  StoreTotal();
  if (!progressStatusConfig) return;
  const ::game::ProgressStatus* status = progressStatusConfig->GetStatusFor(currentProgress_);
  const ::game::ProgressStatus* next = progressStatusConfig->GetNextStatus(currentProgress_);
  // Compares addresses, so it relies on GetStatusFor returning the same pointer for the same
  // status on every call.
  if (status == progressStatus_) return;
  progressStatus_ = status;
  nextProgressStatus_ = next != nullptr ? next : status;
  statusChanged_ = true;
}

void ProgressController::RaiseProgressChanged() {
  // A snapshot: a listener may remove itself (or another) while it is told.
  std::vector<ProgressChangedHandler> handlers;
  handlers.reserve(progressChanged_.size());
  for (auto& [id, handler] : progressChanged_) handlers.push_back(handler);
  for (ProgressChangedHandler& handler : handlers) handler(*this);
}

engine::Task<void> ProgressController::Award(int awardedPoints) {
  if (awardedPoints < 1) return Done();
  return AwardRoutine(this, awardedPoints);
}

engine::Task<void> ProgressController::AwardRoutine(engine::Ref<ProgressController> self, int awardedPoints) {
  self->UpdateProgress(awardedPoints);
  if (self->statusChanged_) {
    engine::Ref<NewProgressStatusAnimation> overlay = self->newProgressStatusAnimation;
    if (NewProgressStatusAnimation* rankUp = overlay.Get()) co_await rankUp->Show(*self);
  } else {
    engine::Ref<AwardProgressAnimation> overlay = self->awardProgressAnimation;
    if (AwardProgressAnimation* award = overlay.Get()) co_await award->Show(*self);
  }
  // The controller may have been destroyed while the overlay was up. The listeners are then not
  // told, but the total is already stored.
  ProgressController* controller = self.Get();
  if (controller == nullptr) co_return;
  controller->RaiseProgressChanged();
  // Moves last, so overlays and listeners can see both totals: an award of 5 on 10 shows them 10
  // and 15, and only then do both become 15.
  controller->previousProgress_ = controller->currentProgress_;
}

engine::Task<void> ProgressController::TryAwardEnterGame() {
  if (!CheckEnterGame()) return Done();
  return Award(1);
}

bool ProgressController::CheckEnterGame() {
  if (gameData == nullptr || clock == nullptr) return false;
  const engine::DateTime now = clock->LocalNow();
  const engine::DateTime last = gameData->GetLastEnterGameDate();
  if (last == engine::DateTime::MinValue()) {
    gameData->SaveLastEnterGameDate(now);
    return false;
  }
  // Compares calendar dates, not elapsed time: 23:50 followed by 00:10 counts as a new day, while
  // 00:10 followed by 23:50 does not.
  if (last.Date() == now.Date()) return false;
  // Saving makes this more than a query: a second call on the same day returns false.
  gameData->SaveLastEnterGameDate(now);
  return true;
}

engine::Task<void> ProgressController::TryAwardBatch(std::vector<std::function<bool()>> checks) {
  int sum = 0;
  for (std::function<bool()>& check : checks) {
    // An empty std::function is skipped, because calling it would throw. The hits are summed into
    // one Award, so two true checks out of three give a single award of 2.
    if (check && check()) ++sum;
  }
  if (sum == 0) return Done();
  return Award(sum);
}

bool ProgressController::CheckSendToContest(const std::string& contestId) {
  if (contestId.empty() || gameData == nullptr) return false;
  if (gameData->GetLastRewardedContestId() == contestId) return false;
  // The id is used up by asking: a repeated call with the same id returns false.
  gameData->SaveLastRewardedContestId(contestId);
  return true;
}

engine::Task<void> ProgressController::TryAwardInstaContestResult(int instaContestId, int reward) {
  if (gameData == nullptr || gameData->GetLastRewardedInstaContestId() == instaContestId) return Done();
  // Recorded before Award, so a reward below 1 also uses up the contest id.
  gameData->SetLastRewardedInstaContestId(instaContestId);
  return Award(reward);
}

const ::game::ProgressStatus* ProgressController::GetProgressStatusByProgress(int progress) {
  return progressStatusConfig ? progressStatusConfig->GetStatusFor(progress) : nullptr;
}

std::vector<int32_t> ProgressController::GetProgressThresholds() const {
  std::vector<int32_t> starts;
  if (!progressStatusConfig) return starts;
  for (const ::game::ProgressStatus& status : progressStatusConfig->Statuses())
    starts.push_back(status.StartValue);
  return starts;
}

int ProgressController::AddProgressChanged(ProgressChangedHandler handler) {
  const int id = nextHandlerId_++;
  progressChanged_.emplace(id, std::move(handler));
  return id;
}

// RaiseProgressChanged loops over copies, so a handler removed during a round can still be called
// in that round and must tolerate it. An unknown id is ignored.
void ProgressController::RemoveProgressChanged(int id) {
  progressChanged_.erase(id);
}

}  // namespace game

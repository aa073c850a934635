/*
 * Turns progress into a count of unclaimed rewards, picks what each reward is, and unlocks it on a
 * claim. Progress events pass through CountRewardSteps into SetPending, which stores the new count
 * and announces it on the bus. LoadReward keeps its choice in rewardData_, so asking again yields
 * the same reward until it is claimed or its item is unlocked. Claims run as detached coroutines
 * that hold a Ref to the controller and test it after waiting.
 */
#include "progression/RewardsController.h"

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "app/root/IRateUsManager.h"
#include "content/services/ContentServices.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IRewardsSystemRewardingReadyListener.h"
#include "foundation/helpers/SpriteExtensions.h"
#include "progression/ProgressController.h"

namespace game {
namespace {

// Number of whole reward steps reached at a total, counted from the status's start with the
// carried points added. Callers subtract two results, so steps that the carried points fill by
// themselves cancel out. A threshold of 0 earns nothing and avoids a division by zero.
int Steps(const ProgressStatus& s, int64_t points) {
  if (s.RewardThreshold == 0) return 0;
  return static_cast<int>((points + s.CumulativeLeftRewardsValue - s.StartValue) / s.RewardThreshold);
}

// The bus list holds the base subscriber type, so the cast finds the first entry that really is an
// animation manager. Null means that none is subscribed.
ICategoryAnimationManager* Animations() {
  const SubscribersList* list = EventBus::ListOf<ICategoryAnimationManager>();
  if (list == nullptr) return nullptr;
  for (IGlobalSubscriber* s : list->List) {
    if (auto* manager = dynamic_cast<ICategoryAnimationManager*>(s)) return manager;
  }
  return nullptr;
}

}  // namespace

// With starts 0 and 100 and thresholds 30 and 40, the second row carries 10 points. Going from 80
// to 150, the first row gives 100/30 - 80/30 = 3 - 2 = 1 and the second (150 + 10 - 100)/40 -
// 10/40 = 1 - 0 = 1, so 2 rewards in total. A total that falls or stays the same gives 0.
int CountRewardSteps(ProgressStatusConfig& config, int from, int to) {
  if (to <= from) return 0;
  const std::vector<ProgressStatus>& sorted = config.Sorted();
  const int fromIndex = config.GetStatusIndex(from);
  const int toIndex = config.GetStatusIndex(to);
  if (fromIndex < 0 || toIndex < 0) return 0;
  int total = 0;
  int64_t at = from;
  for (int i = fromIndex; i <= toIndex; ++i) {
    const ProgressStatus& s = sorted[static_cast<size_t>(i)];
    // The part of the award inside status i ends at the next status's start (or at the new total).
    const int64_t end = i < toIndex ? sorted[static_cast<size_t>(i) + 1].StartValue : to;
    const int64_t begin = i == fromIndex ? at : s.StartValue;
    if (end > begin) total += Steps(s, end) - Steps(s, begin);
    at = end;
  }
  return total;
}

void RewardsController::Awake() {
  // On the bus from the start: the start-up finds the controller there to call Init.
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void RewardsController::Init(int /*currentProgress*/) {
  pendingProgressRewardsCount_ = gameData != nullptr ? gameData->GetPendingProgressRewardsCount() : 0;
  const int count = pendingProgressRewardsCount_;
  // Announced directly rather than through SetPending, which would write the count just read back
  // to the store.
  EventBus::RaiseEvent<IRewardsSystemRewardingReadyListener>(
      [count](IRewardsSystemRewardingReadyListener* l) { l->OnRewardingReady(count); });
  // An id of 0 means not registered yet, so a second Init refreshes the count without adding
  // another handler that would count progress twice.
  if (ProgressController* controller = progressController.Get(); controller != nullptr && handlerId_ == 0) {
    engine::Ref<RewardsController> self = this;
    handlerId_ = controller->AddProgressChanged([self](IProgressController& pc) {
      if (RewardsController* rewards = self.Get()) rewards->OnProgressChanged(pc);
    });
  }
}

void RewardsController::OnDestroy() {
  // Leaving the bus comes before the early return, so it happens even when GManager is already
  // destroyed.
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
  if (GManager::Destroyed()) return;
  if (ProgressController* controller = progressController.Get(); controller != nullptr && handlerId_ != 0) {
    controller->RemoveProgressChanged(handlerId_);
  }
}

// The field and the store are updated before the event, so a listener that reads RewardsCount
// while handling it sees the new value.
void RewardsController::SetPending(int count) {
  pendingProgressRewardsCount_ = count;
  if (gameData != nullptr) gameData->SavePendingProgressRewardsCount(count);
  EventBus::RaiseEvent<IRewardsSystemRewardingReadyListener>(
      [count](IRewardsSystemRewardingReadyListener* l) { l->OnRewardingReady(count); });
}

void RewardsController::OnProgressChanged(IProgressController& pc) {
  ProgressController* controller = progressController.Get();
  if (controller == nullptr || !controller->progressStatusConfig) return;
  const int delta =
      CountRewardSteps(*controller->progressStatusConfig, pc.PreviousProgress(), pc.CurrentProgress());
  // A drop in progress counts as 0 steps, so rewards already earned are not taken back.
  if (delta < 1) return;
  SetPending(pendingProgressRewardsCount_ + delta);
}

bool RewardsController::IsLocked(const RewardData& reward) const {
  // Without a data manager an item counts as locked, so GetPresavedReward goes on offering the
  // kept reward.
  if (gameData == nullptr) return true;
  return !gameData->IsUnlockItem(reward.Category, reward.ItemId, reward.DollName);
}

std::shared_ptr<RewardData> RewardsController::GetPresavedReward() {
  if (!rewardData_) return nullptr;
  if (IsLocked(*rewardData_)) return rewardData_;
  rewardData_->Clear();
  rewardData_.reset();
  return nullptr;
}

engine::Task<std::shared_ptr<RewardData>> RewardsController::LoadAnimationReward() {
  ICategoryAnimationManager* animations = Animations();
  if (animations == nullptr) {
    engine::PlatformLog::Warning(
        "RewardsController: nothing in the scene answers the category animations; no reward");
    co_return nullptr;
  }
  const int id = co_await animations->GetRandomLockedAnimation();
  if (id == -1) co_return nullptr;
  auto reward = std::make_shared<RewardData>();
  reward->ItemId = id;
  reward->Category = Category::animation;
  // Looked up again because the manager found before the wait may have left the bus meanwhile.
  // Without a manager or an icon the reward is still returned, only with no preview.
  ICategoryAnimationManager* again = Animations();
  if (again != nullptr) {
    std::shared_ptr<engine::Sprite> icon = again->GetPreviewIcon(id);
    if (icon) reward->Preview = SpriteExtensions::ToSnapshot(icon.get());
  }
  co_return reward;
}

engine::Task<std::shared_ptr<RewardData>> RewardsController::TryLoadReward() {
  std::shared_ptr<RewardData> kept = GetPresavedReward();
  if (kept) co_return kept;
  std::shared_ptr<RewardData> fresh = co_await LoadAnimationReward();
  co_return fresh;
}

engine::Task<std::shared_ptr<RewardData>> RewardsController::LoadReward() {
  engine::Ref<RewardsController> self = this;
  std::shared_ptr<RewardData> reward = co_await TryLoadReward();
  // A null result is stored too, replacing the earlier reward. If the controller is gone, the
  // caller still receives the record.
  if (RewardsController* rewards = self.Get()) rewards->rewardData_ = reward;
  co_return reward;
}

void RewardsController::OnRewardClaimed(bool collectAll) {
  ClaimRoutine(this, collectAll).Forget();
}

engine::Task<void> RewardsController::ClaimRoutine(engine::Ref<RewardsController> self, bool collectAll) {
  if (!collectAll) {
    self->CollectSingleReward();
  } else {
    co_await self->CollectAllRewards();
  }
  RewardsController* rewards = self.Get();
  if (rewards == nullptr || rewards->pendingProgressRewardsCount_ > 0) co_return;
  engine::PlatformLog::Info(
      "RewardsController: every reward is claimed; the rate-us prompt is not in the game yet");
}

// The count drops even when no reward is kept, so a claim made when nothing was left to unlock
// still uses up one pending reward.
void RewardsController::CollectSingleReward() {
  SetPending(pendingProgressRewardsCount_ - 1);
  CollectReward(rewardData_);
}

// Takes the caller's pointer by reference in order to empty it: CollectSingleReward passes
// rewardData_ itself, so the kept reward is forgotten. Clear also drops the preview for other
// holders of the same record, such as the pop-up.
void RewardsController::CollectReward(std::shared_ptr<RewardData>& reward) {
  if (!reward) return;
  if (gameData != nullptr) {
    gameData->AddUnlockItem(reward->Category, reward->ItemId, reward->DollName);
    gameData->AddNewItem(reward->Category, reward->ItemId, reward->DollName);
  }
  reward->Clear();
  reward.reset();
}

engine::Task<void> RewardsController::CollectAllRewards() {
  return CollectAllRoutine(this);
}

engine::Task<void> RewardsController::CollectAllRoutine(engine::Ref<RewardsController> self) {
  // The first pass can take the kept reward. Once that is unlocked, GetPresavedReward drops it and
  // the next pass picks a fresh one. The count falls by one per pass even for a null reward, so
  // running out of locked animations does not stall the loop, and each step is saved as it
  // happens.
  while (self && self->pendingProgressRewardsCount_ > 0) {
    std::shared_ptr<RewardData> reward = co_await self->TryLoadReward();
    RewardsController* rewards = self.Get();
    if (rewards == nullptr) co_return;
    rewards->CollectReward(reward);
    rewards->SetPending(rewards->pendingProgressRewardsCount_ - 1);
  }
}

}  // namespace game

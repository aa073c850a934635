#pragma once
// Progress rewards: every RewardThreshold points within a status earn one. The controller counts the
// rewards earned and not claimed (kept in the preference store), announces the count on the bus,
// chooses a reward (a still-locked category animation) when the reward pop-up asks for one, and grants
// it when the player claims it.

#include <memory>
#include <optional>

#include "app/root/StartupServices.h"
#include "app/state/Category.h"
#include "engine/async/Task.h"
#include "engine/render/Sprite.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "progression/IProgressController.h"

namespace game {

class GameDataManager;
class ICategoryAnimationManager;
class ProgressController;

/// The reward chosen for display and claim.
class RewardData {
 public:
  /// A readable copy of the reward's preview icon, owned by the record.
  std::shared_ptr<engine::Sprite> Preview;
  int32_t ItemId = -1;
  ::game::Category Category = ::game::Category::None;
  std::string DollName;
  /// Lets go of the preview. A view still showing it keeps its own reference, so the picture stays
  /// alive until that view lets go too.
  void Clear() { Preview.reset(); }
};

/// Counts the rewards of the step functions of the statuses between two totals: the steps of every
/// status passed, up to the next one's start, added to the steps of the status reached.
int CountRewardSteps(ProgressStatusConfig& config, int from, int to);

class RewardsController final : public engine::ComponentT<RewardsController, EntityBehaviour>,
                                public IRewardsControllerStartup {
 public:
  /// Borrowed for the controller's life.
  GameDataManager* gameData = nullptr;
  engine::Ref<ProgressController> progressController;

  // IRewardsControllerStartup
  void Init(int currentProgress) override;
  void TryGivePendingRewards() override {}

  int RewardsCount() const { return pendingProgressRewardsCount_; }
  engine::Task<std::shared_ptr<RewardData>> LoadReward();
  engine::Task<std::shared_ptr<RewardData>> TryLoadReward();
  /// The kept reward while its item is still locked; a reward unlocked meanwhile is dropped.
  std::shared_ptr<RewardData> GetPresavedReward();
  engine::Task<std::shared_ptr<RewardData>> LoadAnimationReward();
  /// The pop-up's claim; runs detached.
  void OnRewardClaimed(bool collectAll);
  void CollectSingleReward();
  engine::Task<void> CollectAllRewards();
  void CollectReward(std::shared_ptr<RewardData>& reward);

  void OnProgressChanged(IProgressController& pc);
  /// The reward kept for the pop-up (null when none).
  const std::shared_ptr<RewardData>& KeptReward() const { return rewardData_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> ClaimRoutine(engine::Ref<RewardsController> self, bool collectAll);
  static engine::Task<void> CollectAllRoutine(engine::Ref<RewardsController> self);
  void SetPending(int count);
  bool IsLocked(const RewardData& reward) const;
  int pendingProgressRewardsCount_ = 0;
  std::shared_ptr<RewardData> rewardData_;
  int handlerId_ = 0;
  bool subscribed_ = false;
};

}  // namespace game

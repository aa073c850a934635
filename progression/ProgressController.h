#pragma once
// The player's star points. Every award of the game comes here: the total is stored (and its rise
// backed up to the game server), the status (rank) follows from the designers' table, the award or
// rank-up overlay plays and then the listeners hear ProgressChanged.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/root/IProgressAwards.h"
#include "app/root/IProgressContestAwards.h"
#include "app/root/StartupServices.h"
#include "engine/async/Task.h"
#include "engine/platform/Clock.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/IProgressController.h"
#include "progression/NewProgressStatusAnimation.h"

namespace game {

class GameDataManager;

class ProgressController final : public engine::ComponentT<ProgressController, EntityBehaviour>,
                                 public IProgressController,
                                 public IProgressAwards,
                                 public IProgressContestAwards,
                                 public IProgressControllerStartup {
 public:
  using ProgressChangedHandler = std::function<void(IProgressController&)>;

  engine::Ref<AwardProgressAnimation> awardProgressAnimation;
  engine::Ref<NewProgressStatusAnimation> newProgressStatusAnimation;
  /// The status table; shared with whoever loaded it.
  std::shared_ptr<ProgressStatusConfig> progressStatusConfig;
  /// Borrowed for the controller's life.
  GameDataManager* gameData = nullptr;
  const engine::IClock* clock = nullptr;

  // IProgressController
  int PreviousProgress() const override { return previousProgress_; }
  int CurrentProgress() const override { return currentProgress_; }
  const ::game::ProgressStatus* ProgressStatus() const override { return progressStatus_; }
  const ::game::ProgressStatus* NextProgressStatus() const override { return nextProgressStatus_; }
  bool IsLastChangedProgressLedChangedStatus() const override { return statusChanged_; }

  // IProgressControllerStartup
  void Init() override;
  engine::Task<void> TryAwardEnterGame() override;

  // IProgressAwards
  engine::Task<void> Award(int awardedPoints) override;
  engine::Task<void> AwardOne() override { return Award(1); }

  // IProgressContestAwards
  /// One point per predicate that holds; every predicate runs.
  engine::Task<void> TryAwardBatch(std::vector<std::function<bool()>> checks) override;
  /// The predicate of a doll entered into the weekly contest.
  bool CheckDressUp() override { return true; }
  /// True once per weekly contest id (only the last rewarded id is remembered).
  bool CheckSendToContest(const std::string& contestId) override;
  /// The first start of a new local calendar day; the very first start only records the time.
  bool CheckEnterGame();
  /// Awards an instant contest's result once per contest id.
  engine::Task<void> TryAwardInstaContestResult(int instaContestId, int reward);

  const ::game::ProgressStatus* GetProgressStatusByProgress(int progress);
  /// Every status's start value in the designers' order.
  std::vector<int32_t> GetProgressThresholds() const;

  /// Adds a ProgressChanged listener; the id removes it.
  int AddProgressChanged(ProgressChangedHandler handler);
  void RemoveProgressChanged(int id);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> AwardRoutine(engine::Ref<ProgressController> self, int awardedPoints);
  void UpdateProgress(int points);
  void RaiseProgressChanged();
  void StoreTotal();

  int previousProgress_ = 0;
  int currentProgress_ = 0;
  const ::game::ProgressStatus* progressStatus_ = nullptr;
  const ::game::ProgressStatus* nextProgressStatus_ = nullptr;
  bool statusChanged_ = false;
  std::map<int, ProgressChangedHandler> progressChanged_;
  int nextHandlerId_ = 1;
  bool subscribed_ = false;
};

}  // namespace game

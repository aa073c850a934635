#pragma once
// Daily tasks: which of the game's challenges the player took part in today (the weekly contest, the
// online instant contest, a date, dress like the winner), and which task is active (the first not done of the
// priority list). A task is done at most once per local calendar day; the day's record is stored under
// "DAILY_TASKS_STATE" and told to IDailyTasksChangeListener subscribers. Completing a task awards nothing.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/records/DailyTasksData.h"
#include "app/root/IInstaContestInfoUpdateListener.h"
#include "content/services/DatingChallenge.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "foundation/bus/IContestPlayerActionListener.h"
#include "foundation/bus/IContestStatusListener.h"
#include "foundation/bus/IDressLikeWinnerStatusListener.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GameDataManager;

const char* DailyTaskName(DailyTasksEnum task);

/// One local day's tasks.
class DailyTasksState {
 public:
  DailyTasksState() = default;
  /// A new record for the day of `day` (its time of day dropped).
  explicit DailyTasksState(engine::DateTime day);
  /// The stored form read back (its day rebuilt on the local clock).
  static DailyTasksState FromStored(const DailyTasksData& stored);
  DailyTasksData ToStored() const;

  void SetPriority(std::vector<DailyTasksEnum> list) { priorityList_ = std::move(list); }
  /// False when the task was already done.
  bool AddCompletedTask(DailyTasksEnum task);
  bool IsCompletedTask(DailyTasksEnum task) const;
  bool IsActiveTask(DailyTasksEnum task) const { return task == GetActiveTask(); }
  /// The first listed task not done; None when all are. Throws without a priority list.
  DailyTasksEnum GetActiveTask() const;
  const std::vector<DailyTasksEnum>& TaskCompleted() const { return tasksCompleted_; }
  engine::DateTime ActiveDate() const { return activeDate_; }
  int64_t unixTime() const { return unixTime_; }

 private:
  int64_t unixTime_ = 0;
  /// In the order the tasks were done.
  std::vector<DailyTasksEnum> tasksCompleted_;
  std::optional<std::vector<DailyTasksEnum>> priorityList_;
  engine::DateTime activeDate_;
};

class IDailyTasksChangeListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnDailyTaskStatusChanged(const DailyTasksState& newState) = 0;
};
GAME_BUS_INTERFACE(IDailyTasksChangeListener);

class DailyTasksManager final : public engine::ComponentT<DailyTasksManager, EntityBehaviour>,
                                public IContestPlayerActionListener,
                                public IContestStatusListener,
                                public IInstaContestInfoUpdateListener,
                                public IDatingChallengeUpdateListener,
                                public IDressLikeWinnerStatusListener,
                                public engine::IApplicationFocusListener {
 public:
  std::vector<DailyTasksEnum> priorityList;
  /// Borrowed for the manager's life.
  GameDataManager* gameData = nullptr;
  const engine::IClock* clock = nullptr;
  /// The weekly contest's picture address of the player's entry into the current contest ("" for none).
  std::function<std::string()> sendedDollUrl;

  DailyTasksState CurrentState;

  void LoadState();
  void SaveState();
  /// The application regained focus: a new local day starts a fresh record (not stored yet).
  void OnApplicationFocus(bool hasFocus) override;

  void OnContestVote() override { Complete(DailyTasksEnum::ContestCreatingOrVoting); }
  void OnContestSendDoll() override { Complete(DailyTasksEnum::ContestCreatingOrVoting); }
  void OnContestStatusChanged(bool contestEnable, ContestStatus contestStatus) override;
  void OnInstaContestPrepareResponce(const InstaContestTimeInfo& prepeareResponse) override;
  /// A finished date is the one that leaves the challenge waiting for the next.
  void OnDatingChallengeStatusUpdate(std::shared_ptr<DatingInfoResponse> datingChallengeInfo) override {
    if (datingChallengeInfo && datingChallengeInfo->DatingStatus == DatingStatus::WaitingForNextDate) {
      Complete(DailyTasksEnum::DailyChallenge);
    }
  }
  void OnStatusChanged(bool /*isOn*/) override {}
  void OnCurrentValuesChanged() override { Complete(DailyTasksEnum::DressLikeWinner); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Complete(DailyTasksEnum task);
  void Tell();
  bool loaded_ = false;
};

}  // namespace game

namespace game {

/// Switches scene objects by whether its task is today's active task.
class UIDailyTasksCompleteAction final
    : public engine::ComponentT<UIDailyTasksCompleteAction, EntityBehaviour>,
      public IDailyTasksChangeListener {
 public:
  DailyTasksEnum taskType = DailyTasksEnum::None;
  std::vector<engine::Ref<engine::GameObject>> whenCompletedTask;
  std::vector<engine::Ref<engine::GameObject>> whenUncompletedTask;
  std::function<void()> whenCompleteTaskAction;
  std::function<void()> whenUncompletedTaskAction;
  /// The scene's manager, read when the view is enabled.
  engine::Ref<DailyTasksManager> dailyTasksManager;

  void OnDailyTaskStatusChanged(const DailyTasksState& newState) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game

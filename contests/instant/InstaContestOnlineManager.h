#pragma once
// The instant contest against the game server: the server hands out a schedule (dressing window,
// voting window, result and end times, a theme); the manager walks the contest's statuses on that
// schedule, checking it every half second, registers the player's dressed doll, fetches the group of
// dolls to rate, sends each rating and fetches the result table. Every status change is told on the bus.

#include <memory>
#include <optional>
#include <string>

#include "contests/instant/IInstaContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/platform/Clock.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// The platform's display-sleep time-out in seconds; -1 never sleeps.
class IDisplaySleepSetting {
 public:
  virtual ~IDisplaySleepSetting() = default;
  virtual int SleepTimeout() const = 0;
  virtual void SetSleepTimeout(int seconds) = 0;
};

struct InstaContestServices {
  /// The device's UTC clock; borrowed. Without one nothing runs on the schedule.
  const engine::IClock* clock = nullptr;
  /// Kept awake while the player dresses; may be null.
  IDisplaySleepSetting* displaySleep = nullptr;
};

class InstaContestOnlineManager final : public engine::ComponentT<InstaContestOnlineManager, EntityBehaviour>,
                                        public IInstaContestManager {
 public:
  /// Every server chain makes at most this many requests.
  static constexpr int MAX_RETRY = 3;
  /// The phase loop looks at the clock this often (game time).
  static constexpr double kLoopStepSeconds = 0.5;
  static constexpr int kNeverSleep = -1;

  InstaContestOnlineManager() = default;
  /// A copy takes the services only.
  InstaContestOnlineManager(const InstaContestOnlineManager& other)
      : ComponentT(other), services(other.services) {}

  InstaContestServices services;

  InstaContestMode Mode() const override { return InstaContestMode::Online; }
  InstaContestStatus CurrentStatus() const override { return currentStatus_; }
  const std::optional<InstaContestTimeInfo>& CurrentTimeInfo() const override { return currentTimeInfo_; }
  const std::optional<InstaContestParticipantDolls>& CurrentPerformDolls() const override {
    return currentPerformDolls_;
  }
  const std::optional<InstaContestParticipantDolls>& CurrentResultTable() const override {
    return currentResultTable_;
  }

  /// Asks the server for the schedule. A schedule chain or phase loop still running is stopped first,
  /// so a second entry never runs two of them.
  void OnEnter() override;
  void OnExit() override;
  void OnDressupInit() override;
  void OnDressupEnter() override {}
  void OnExitToMainMenu() override;
  /// Only the offline contest counts the votes itself.
  void OnCastAllVotes() override;
  engine::Task<bool> RequestGiveVote(int participantId, int votes) override;

  /// The phase loop runs.
  bool LoopRunning() const { return mainContestLoop_ != nullptr; }
  bool IsUserDressupDoll() const { return isUserDressupDoll_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ChangeManagerStatus(InstaContestStatus status);
  void StopLoop();
  void ResetData();
  void KeepDisplayAwake();
  void RestoreDisplaySleep();
  void FallbackOnServerRequestsFailed();
  void ReturnToMainMenu();
  engine::DateTime Now() const;
  engine::CancellationToken RequestsToken() const;

  static engine::Task<void> RequestPrepareAnswer(engine::Ref<InstaContestOnlineManager> self,
                                                 engine::CancellationToken token);
  static engine::Task<void> RequestDollRegisterAnswer(engine::Ref<InstaContestOnlineManager> self,
                                                      std::optional<std::string> dollText,
                                                      engine::CancellationToken token);
  /// The group dolls (results false) or the result table (results true).
  static engine::Task<void> RequestParticipants(engine::Ref<InstaContestOnlineManager> self, bool results,
                                                engine::CancellationToken token);
  static engine::Task<void> InstaContestTimeManagerCo(engine::Ref<InstaContestOnlineManager> self,
                                                      engine::CancellationToken token);
  static engine::Task<bool> RequestGiveVoteChain(int participantId, int votes,
                                                 engine::CancellationToken token);

  InstaContestStatus currentStatus_ = InstaContestStatus::Off;
  std::optional<InstaContestTimeInfo> currentTimeInfo_;
  std::optional<InstaContestParticipantDolls> currentPerformDolls_;
  std::optional<InstaContestParticipantDolls> currentResultTable_;
  /// The running phase loop's stop; none when no loop runs.
  std::shared_ptr<engine::CancellationTokenSource> mainContestLoop_;
  /// The running schedule request's stop; none when none runs.
  std::shared_ptr<engine::CancellationTokenSource> scheduleChain_;
  bool isUserDressupDoll_ = false;
  std::shared_ptr<engine::CancellationTokenSource> lifetime_ =
      std::make_shared<engine::CancellationTokenSource>();
  std::shared_ptr<engine::CancellationTokenSource> ctsServerRequests_;
  std::optional<int> screenSleepTimeoutBackup_;
  bool destroying_ = false;
};

}  // namespace game

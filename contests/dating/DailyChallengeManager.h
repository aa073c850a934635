#pragma once
// The daily dating challenge: a fixed queue of dates (the built-in ones, then those the dating config
// releases), the status of the date on offer, the three date holders (previous, current, next), the
// cool-down after a finished date with its one-second countdown, and the three preference values that
// survive restarts. The pop-ups, buttons, photo screen and daily tasks read its snapshots.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/services/ContentServices.h"
#include "content/services/DatingChallenge.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace DailyChallenge {

using game::DatingInfoResponse;
using game::DatingStatus;

class DailyChallengeManager final
    : public game::AbstractMonoSingleton<DailyChallengeManager, game::EntityBehaviour>,
      public game::IDailyChallengeManager,
      public game::IDailyDatingChallenge,
      public engine::IApplicationFocusListener {
 public:
  static constexpr const char* EVENT_ACTION = "dating";
  static constexpr const char* LastDatingFinishedKey = "LastDatingFinished";
  static constexpr const char* DatingCountFinishedKey = "DatingCountFinished";
  static constexpr const char* LastDatingIdKey = "LastDatingId";

  DailyChallengeManager();
  DailyChallengeManager(const DailyChallengeManager& other);
  ~DailyChallengeManager() override;

  /// The scene's manager when there is one; never makes one (views of a scene without the challenge).
  static DailyChallengeManager* Existing();

  /// Scene settings: whether the challenge runs at all, and the dates built into the application.
  void SetEnabled(bool enabled) { isEnabled_ = enabled; }
  std::vector<std::string> buildInDatingIds;
  /// The preference store of the three keys and the device clock; borrowed, set before the manager wakes.
  engine::Preferences* preferences = nullptr;
  const engine::IClock* clock = nullptr;
  /// Where the holders load the dates from; null: the download manager.
  game::IDatingChallengePreviewSource* previewSource = nullptr;

  // The download side.
  bool isEnabled() const override { return isEnabled_; }
  engine::Task<void> Init(const game::DailyChallengesResources& dailyChallengesResources) override;

  // What the screens and views ask.
  std::shared_ptr<DatingInfoResponse> GetCurrentDatingChallengeStateInfo() override;
  void DatingChallengeEnter();
  void DatingChallengeQuit() override;
  void SetCurrentDatingChallengeTargetAchieved() override { _currentDatingTargetAchieved = true; }
  void SubscribeOnTimer(game::INextDatingTimerStepListener* listener);
  void UnSubscribeOnTimer(game::INextDatingTimerStepListener* listener);
  /// The application lost or regained focus.
  void OnApplicationFocus(bool hasFocus) override;

  // The manager's own steps.
  std::string GetNextId(const std::string& id) const;
  void AddDatingChallenges(const std::vector<std::string>& ids);
  engine::Task<void> ChangeManagerStatus(DatingStatus status);
  engine::Task<void> StartTimer(engine::TimeSpan timeSpan, std::function<void()> callback);
  void StopTimer();
  void FinishCurrentDating();

  bool Enabled() const { return isEnabled_; }
  const std::vector<std::string>& BuildInDatingIds() const { return buildInDatingIds; }
  const std::vector<std::string>& DatingQueue() const { return datingQueue; }
  DatingStatus CurrentStatus() const override { return _currentStatus; }
  bool CurrentDatingTargetAchieved() const override { return _currentDatingTargetAchieved; }
  bool Initialised() const { return _dailyChallengesResources.has_value(); }
  engine::TimeSpan NextDatingCoolDown() const;
  engine::TimeSpan TimeFromLastDatingFinished() const;
  int DatingCountFinished() const;
  void SetDatingCountFinished(int count);
  std::string LastFinishedDatingId() const;
  void SetLastFinishedDatingId(const std::string& id);
  /// The stored finish time; the Unix epoch start when missing or not in the round-trip form.
  engine::DateTime LastFinishedDatingFinished() const;
  void SetLastFinishedDatingFinished(engine::DateTime localTime);
  /// Whether a countdown runs now.
  bool TimerRunning() const { return timerRunning_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSingletonDestroy() override;

 private:
  static engine::Task<void> RunTimer(engine::Ref<DailyChallengeManager> self, engine::TimeSpan timeSpan,
                                     std::function<void()> callback, engine::CancellationToken token);
  void RequestStatus(DatingStatus status);
  /// The status the clock calls for outside a date.
  DatingStatus StatusByClock() const;
  void Flush();
  std::vector<game::INextDatingTimerStepListener*> Listeners() const { return _timerStepListeners; }

  bool isEnabled_ = true;
  std::vector<std::string> datingQueue;
  std::optional<game::DailyChallengesResources> _dailyChallengesResources;
  bool _currentDatingTargetAchieved = false;
  DatingStatus _currentStatus = DatingStatus::NotDefined;
  std::vector<game::INextDatingTimerStepListener*> _timerStepListeners;
  std::shared_ptr<game::DatingInfoHolder> _prevDatingInfoHolder;
  std::shared_ptr<game::DatingInfoHolder> _currentDatingInfoHolder;
  std::shared_ptr<game::DatingInfoHolder> _nextDatingInfoHolder;
  std::unique_ptr<engine::CancellationTokenSource> _source;
  bool subscribed_ = false;
  bool timerRunning_ = false;
  uint64_t timerRun_ = 0;
};

}  // namespace DailyChallenge

namespace game {
using DailyChallenge::DailyChallengeManager;
}  // namespace game

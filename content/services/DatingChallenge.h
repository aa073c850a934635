#pragma once
// The daily dating challenge's vocabulary, shared by the challenge itself (contests/dating), the game's
// top buttons and photo screen, and the daily tasks: the status, the date holders and their snapshot, the
// listeners of status changes and of the countdown, and the date asset's parts.

#include <memory>
#include <optional>
#include <string>

#include "content/services/ContentServices.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/async/Task.h"
#include "engine/platform/TimeSpan.h"
#include "engine/render/Sprite.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

enum class DatingStatus : int { NotDefined = 0, OnDate = 1, CurrentDateReady = 2, WaitingForNextDate = 3 };
const char* DatingStatusName(DatingStatus status);

/// A date asset's id: its name up to the first underscore (the whole name when there is none).
std::string DatingChallengeId(const DatingChallengeInfo& info);
/// The boy's picture for buttons and the pop-up; null when the asset names none that its bundle holds.
std::shared_ptr<engine::Sprite> BoySprite(const DatingChallengeInfo& info);
/// The background picture of the date.
std::shared_ptr<engine::Sprite> BoyBackground(const DatingChallengeInfo& info);
/// The boy's skeleton and the atlas it draws from.
std::shared_ptr<const engine::SkeletonAsset> BoySpine(const DatingChallengeInfo& info);

/// Where a date holder loads its asset from (the download manager's date loader in the game).
class IDatingChallengePreviewSource {
 public:
  virtual ~IDatingChallengePreviewSource() = default;
  /// Null when the date's asset cannot be had.
  virtual engine::Task<std::shared_ptr<const DatingChallengeInfo>> LoadDatingChallengePreview(
      std::string datingId) = 0;
  virtual void UnLoadDatingChallengePreview(const std::string& datingId) = 0;
};

/// The download manager's date loader, looked up at each call (it exists once the download chain began).
IDatingChallengePreviewSource& DownloadedDatingChallenges();

/// One slot of the challenge (previous, current or next date), re-pointed at other ids over time. Held
/// by shared pointer: the manager and its snapshots share it.
class DatingInfoHolder : public std::enable_shared_from_this<DatingInfoHolder> {
 public:
  /// The source is borrowed; null reads from the download manager.
  explicit DatingInfoHolder(IDatingChallengePreviewSource* source = nullptr) : source_(source) {}

  void SetSource(IDatingChallengePreviewSource* source) { source_ = source; }
  /// Empty: no date.
  const std::string& Id() const { return id_; }
  /// A different id makes the source forget the old id's asset and drops the cached one.
  engine::Task<void> SetId(std::string id);
  /// The held date's asset; null for no id. Fails when the asset cannot be had, or when the asset
  /// answers to another id even after one more look (broken content never loops).
  engine::Task<std::shared_ptr<const DatingChallengeInfo>> GetDatingChallengeInfo();

 private:
  static engine::Task<std::shared_ptr<const DatingChallengeInfo>> Lookup(
      std::shared_ptr<DatingInfoHolder> self);
  IDatingChallengePreviewSource& Source() const;

  IDatingChallengePreviewSource* source_;
  std::string id_;
  std::shared_ptr<const DatingChallengeInfo> _datingChallengeInfo;
};

/// A snapshot of the challenge: the status when it was made and the manager's own live holders.
class DatingInfoResponse {
 public:
  DatingInfoResponse(game::DatingStatus status, std::shared_ptr<DatingInfoHolder> prev,
                     std::shared_ptr<DatingInfoHolder> current, std::shared_ptr<DatingInfoHolder> next)
      : DatingStatus(status),
        PrevDatingInfo(std::move(prev)),
        CurrentDatingInfo(std::move(current)),
        NextDatingInfo(std::move(next)) {}

  game::DatingStatus DatingStatus;
  std::shared_ptr<DatingInfoHolder> PrevDatingInfo;
  std::shared_ptr<DatingInfoHolder> CurrentDatingInfo;
  std::shared_ptr<DatingInfoHolder> NextDatingInfo;
};

/// Told after every status change of the challenge; each subscriber gets a snapshot of its own.
class IDatingChallengeUpdateListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnDatingChallengeStatusUpdate(std::shared_ptr<DatingInfoResponse> datingChallengeInfo) = 0;
};
GAME_BUS_INTERFACE(IDatingChallengeUpdateListener);

/// The countdown to the next date (registered with the manager, not on the bus).
class INextDatingTimerStepListener {
 public:
  virtual ~INextDatingTimerStepListener() = default;
  virtual void OnNextDatingTimerStep(engine::TimeSpan timeLeft) = 0;
  virtual void OnTimerFinished() = 0;
};

/// The challenge as the game screens reach it: the top buttons quit the date, the photo screen marks
/// its target and takes the current date from a snapshot.
class IDailyDatingChallenge : public virtual IGlobalSubscriber {
 public:
  virtual std::shared_ptr<DatingInfoResponse> GetCurrentDatingChallengeStateInfo() = 0;
  virtual game::DatingStatus CurrentStatus() const = 0;
  virtual bool CurrentDatingTargetAchieved() const = 0;
  virtual void SetCurrentDatingChallengeTargetAchieved() = 0;
  virtual void DatingChallengeQuit() = 0;
};
GAME_BUS_INTERFACE(IDailyDatingChallenge);

/// The date button of the game screens, shown by the top buttons whenever they sync theirs.
class IGameOpenDatingWindowButtonController : public virtual IGlobalSubscriber {
 public:
  virtual void ToggleDatingButton(bool isOn) = 0;
};
GAME_BUS_INTERFACE(IGameOpenDatingWindowButtonController);

/// The boy of a date on the photo screen.
class IBoyOnDatePhotoScreen {
 public:
  virtual ~IBoyOnDatePhotoScreen() = default;
  /// Replaces the boy; no skeleton: no boy.
  virtual void SpawnSpineBoy(std::shared_ptr<const engine::SkeletonAsset> spineFile) = 0;
  /// The doll arrived: a meeting reaction, then the idle cycle (not awaited).
  virtual void OnGirlMeet() = 0;
  virtual void DestroySpineBoy() = 0;
};

/// The scene's dating challenge on the bus, or null.
IDailyDatingChallenge* DailyDatingChallenge();

}  // namespace game

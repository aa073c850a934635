#pragma once
// The client side of the weekly contest the game server runs: the server's contest and status with a
// countdown kept between requests, the contestants, the player's entry with its token, votes, pairs to
// vote on, the top dolls, the clean-up of the contest pictures on disk, and the pet reward of a contest
// the player entered.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/ContestRecords.h"
#include "app/root/StartupServices.h"
#include "content/records/ContestConfig.h"
#include "contests/weekly/IContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/platform/Clock.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GameDataManager;
class Platform;

/// What the scene hands the manager.
struct ContestManagerServices {
  /// The preference store (entry record, pending reward, unlocked pets, star points); borrowed.
  GameDataManager* gameData = nullptr;
  /// The UTC clock of the contestants' rate limit; borrowed.
  const engine::IClock* clock = nullptr;
  /// The store platform whose notifications service hears the first server answer; may be null.
  Platform* platform = nullptr;
  /// The application's package identifier as the contest server knows it.
  std::string packageNameCrossPlatform;
};

class ContestManager : public engine::ComponentT<ContestManager, EntityBehaviour>,
                       public contests::IContestManager,
                       public IContestManagerStartup {
 public:
  /// Contestants requests that ran out of time are asked again this many times, after a pause.
  static constexpr int kContestantsRetries = 3;
  static constexpr double kContestantsRetryPauseSeconds = 1.0;
  /// The server-time loop's pause after a failed request: it starts here and doubles up to the cap.
  static constexpr double kFailurePauseSeconds = 5.0;
  static constexpr double kFailurePauseCapSeconds = 60.0;
  /// The longest wait between two server-time requests.
  static constexpr double kMaxStatusWaitSeconds = 3600.0;
  /// A PNG shorter than this has no bytes for the entry token.
  static constexpr std::size_t kMinUploadBytes = 110;

  ContestManager() = default;
  /// A copy takes the settings only.
  ContestManager(const ContestManager& other)
      : engine::ComponentT<ContestManager, EntityBehaviour>(other),
        services(other.services),
        enableContest_(other.enableContest_) {}

  ContestManagerServices services;

  // The download side.
  bool enableContest() const override { return enableContest_; }
  void SetContestConfig(const ContestConfig& contestConfig) override;

  /// Scene setting: the weekly contest is offered.
  bool EnableContest() const override { return enableContest_; }
  void SetEnableContest(bool enable) override { enableContest_ = enable; }
  ContestServerData& ContestData() override { return contestData_; }
  engine::Task<void> UpdateContestantsData() override;
  engine::Task<void> Vote(int participantId) override;
  std::string GetSendedDollUrl() override;
  engine::Task<std::string> SendDoll(Data::DollPreviewWithDollData dollImageData) override;
  engine::Task<int> GetCurrentContestRewardId() override;
  engine::Task<std::vector<std::string>> GetTopContestants() override;
  ContestantVotePair GetContestantPair() override;
  void TryToGiveReward() override;

  /// Start-up: launches the server-time loop, the first contestants request and the picture clean-up.
  void Init() override;

  /// The config handed over, or none yet.
  const std::optional<ContestConfig>& ContestConfigs() const { return contestConfigs_; }
  /// Pairs still queued for voting.
  std::size_t QueuedPairs() const { return votePairsContensants_.size(); }
  /// The pause the server-time loop takes after its last request (seconds).
  double LastStatusWaitSeconds() const { return lastStatusWait_; }
  /// The running init chain (for tests).
  const engine::Task<void>& InitTask() const { return initTask_; }

  /// The entry token: MD5 over the salt and the decimal values of the upload's bytes 100 to 109.
  static std::string GenerateTrueSecretDoll(const std::vector<std::uint8_t>& imageInfo);
  /// Ranks the records by score (ties keep their order) into `Position`, keeping the list order.
  static void RankByScore(std::vector<ContestContestantData>& contestants);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> InitChain(engine::Ref<ContestManager> self);
  static engine::Task<void> LoopUpdateServerTime(engine::Ref<ContestManager> self,
                                                 engine::CancellationToken token);
  /// True when an OK reply with data arrived.
  static engine::Task<bool> UpdateServerTime(engine::Ref<ContestManager> self);
  static engine::Task<void> RunContestantsRequest(engine::Ref<ContestManager> self,
                                                  std::shared_ptr<engine::CompletionSource<void>> marker);
  static engine::Task<void> RequestContestants(engine::Ref<ContestManager> self,
                                               engine::CancellationToken token);
  static engine::Task<std::string> SendDollChain(engine::Ref<ContestManager> self,
                                                 Data::DollPreviewWithDollData data);
  static engine::Task<void> ClearEarlierCachedImages(engine::Ref<ContestManager> self);
  static engine::Task<void> TryToGiveRewardInternal(engine::Ref<ContestManager> self);
  static engine::Task<std::optional<ContestReward>> SetReward(engine::Ref<ContestManager> self,
                                                              int prevContestId);

  /// Takes a time reply; true when the contest id or status changed.
  bool MergeResponse(const ContestTimeResponse::ContestTimeData& data);
  void SetContestants(const std::vector<ContestContestantData>& newContestants, int myId, int contestId);
  /// The status event, then the reward check.
  void OnDataChanged();
  void DeletePreviousMyPicture(const std::string& url) const;
  engine::CancellationToken LifetimeToken();

  bool enableContest_ = true;
  ContestServerData contestData_;
  std::optional<ContestConfig> contestConfigs_;
  engine::CancellationTokenSource updateToken_;
  std::shared_ptr<engine::CancellationTokenSource> lifetime_ =
      std::make_shared<engine::CancellationTokenSource>();
  engine::DateTime lastRequestTime_{};
  bool requestedOnce_ = false;
  std::deque<ContestantVotePair> votePairsContensants_;
  std::shared_ptr<engine::CompletionSource<void>> currentUpdateRequestTask_;
  engine::Task<void> giveRewardTask_;
  engine::Task<void> initTask_;
  std::optional<ContestReward> currentContestReward_;
  bool initStarted_ = false;
  double lastStatusWait_ = 0;
};

}  // namespace game

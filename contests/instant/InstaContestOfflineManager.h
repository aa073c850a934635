#pragma once
// The instant contest without a schedule: the player's just-finished doll against four dolls the game
// server picks at random; the player rates each on the podium, four simulated voters add theirs, and
// the result table is worked out on the device.

#include <memory>
#include <optional>

#include "contests/instant/IInstaContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/platform/RandomGenerator.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class InstaContestOfflineManager final
    : public engine::ComponentT<InstaContestOfflineManager, EntityBehaviour>,
      public IInstaContestManager {
 public:
  static constexpr int MAX_RETRY = 3;
  /// Server dolls asked for.
  static constexpr int kServerDolls = 4;
  /// The votes a voter gives its own doll.
  static constexpr int kSelfVote = 5;

  InstaContestOfflineManager() = default;
  InstaContestOfflineManager(const InstaContestOfflineManager& other) : ComponentT(other) {}

  InstaContestMode Mode() const override { return InstaContestMode::Offline; }
  InstaContestStatus CurrentStatus() const override { return currentStatus_; }
  /// The offline contest has no schedule: throws.
  const std::optional<InstaContestTimeInfo>& CurrentTimeInfo() const override;
  const std::optional<InstaContestParticipantDolls>& CurrentPerformDolls() const override {
    return currentPerformDolls_;
  }
  const std::optional<InstaContestParticipantDolls>& CurrentResultTable() const override {
    return currentResultTable_;
  }

  /// Opens the podium; the contest starts when the podium screen is entered.
  void OnEnter() override;
  /// The offline contest is never left from the main menu: throws.
  void OnExit() override;
  void OnDressupInit() override {}
  void OnDressupEnter() override;
  void OnExitToMainMenu() override;
  void OnCastAllVotes() override;
  engine::Task<bool> RequestGiveVote(int participantId, int votes) override;

  /// The outfit score of a doll: 2 per dress, 0 for a None entry, 1 for every other worn item.
  static int OutfitScore(const DollData& doll);
  /// Every contestant that is not the player's votes on every entry, in list order: 5 for its own,
  /// else by the entry's outfit score (0..1: 0, 2..3: 1, 4..5: 2, 6..7: 3 or 4, 8 and more: 4 or 5).
  static void VotingBots(InstaContestParticipantDolls& origTable, engine::RandomGenerator& random);
  /// Bots vote, the list is sorted by votes (highest first) and placed.
  static void RankResult(InstaContestParticipantDolls& table, engine::RandomGenerator& random);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ChangeManagerStatus(InstaContestStatus status);
  void FallbackOnServerRequestsFailed();
  static engine::Task<void> RequestDollDatesAnswer(engine::Ref<InstaContestOfflineManager> self,
                                                   engine::CancellationToken token);
  static engine::Task<void> RequestResultTableAnswer(engine::Ref<InstaContestOfflineManager> self,
                                                     engine::CancellationToken token);

  InstaContestStatus currentStatus_ = InstaContestStatus::Off;
  std::optional<InstaContestParticipantDolls> currentPerformDolls_;
  std::optional<InstaContestParticipantDolls> currentResultTable_;
  std::optional<InstaContestantsDoll> userDoll_;
  std::shared_ptr<engine::CancellationTokenSource> lifetime_ =
      std::make_shared<engine::CancellationTokenSource>();
  std::shared_ptr<engine::CancellationTokenSource> ctsServerRequests_;
  bool destroying_ = false;
};

}  // namespace game

#pragma once
// The weekly contest service as its pop-ups, panels and the other contest modes reach it.

#include <string>
#include <vector>

#include "app/saves/DollPreviewWithDollData.h"
#include "content/services/ContentServices.h"
#include "contests/weekly/ContestServerData.h"
#include "engine/async/Task.h"
#include "foundation/bus/IContestPlayerActionListener.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game::contests {

using ::game::ContestantVotePair;
using ::game::ContestServerData;

/// The whole contest service; the download side knows only its base (the switch and the config).
class IContestManager : public virtual ::game::IContestManager {
 public:
  virtual bool EnableContest() const = 0;
  virtual void SetEnableContest(bool enable) = 0;
  virtual ContestServerData& ContestData() = 0;
  /// Refreshes the contestants: at most one request per 5 s, shared by callers that come meanwhile.
  virtual engine::Task<void> UpdateContestantsData() = 0;
  virtual engine::Task<void> Vote(int participantId) = 0;
  /// The picture address of the player's entry into the current contest, or "".
  virtual std::string GetSendedDollUrl() = 0;
  /// Uploads an entry; the contest id as decimal text on success, "" on failure.
  virtual engine::Task<std::string> SendDoll(Data::DollPreviewWithDollData dollImageData) = 0;
  /// The pet id of the reward being handed out (waits until one is chosen).
  virtual engine::Task<int> GetCurrentContestRewardId() = 0;
  /// Picture addresses of the top dolls of the contest; empty on any failure.
  virtual engine::Task<std::vector<std::string>> GetTopContestants() = 0;
  /// The next pair to vote on; throws std::out_of_range ("contestants count") with fewer than two.
  virtual ContestantVotePair GetContestantPair() = 0;
  /// Starts the reward check when the contest pop-up shows and no check runs.
  virtual void TryToGiveReward() = 0;
};
GAME_BUS_INTERFACE(IContestManager);

}  // namespace game::contests

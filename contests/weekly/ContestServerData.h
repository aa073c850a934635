#pragma once
// The one shared state of the weekly contest: the current contest and its status, the countdown to the
// next status, and the contestants of the last contestants reply. Every reader holds the same object.

#include <cstdint>
#include <vector>

#include "app/records/ContestRecords.h"
#include "net/ApiRecords.h"

namespace game {

using ContestContestantData = ContestContestantsResponse::ContestContestantData;

class ContestServerData {
 public:
  /// Seconds added to the server's countdown, so the next request finds the switch done.
  static constexpr float OVER_TIME = 5.0f;

  /// In the order of the last contestants reply; `Position` carries the rank. Never replaced.
  std::vector<ContestContestantData> contestants;
  int contestantsContestId = -1;
  int mySendDollId = -1;
  /// The player's own participant id from the last contestants reply; above 0 she is a contestant.
  int MyId = -1;
  int ContestId = -1;
  game::ContestStatus ContestStatus = game::ContestStatus::None;
  /// Seconds until the next status, counted down every frame.
  float TimeUntilNextStatus = 0;
  /// The server's last value, without the margin.
  float TimeUntilNextStatusOriginal = 0;

  const std::vector<ContestContestantData>& Contestants() const { return contestants; }
  bool StatusLoaded() const { return ContestStatus != game::ContestStatus::None; }
  bool ContestantsLoaded() const { return contestantsContestId > 0; }
};

/// Two contestants to vote between.
struct ContestantVotePair {
  ContestContestantData Left;
  ContestContestantData Right;
};

}  // namespace game

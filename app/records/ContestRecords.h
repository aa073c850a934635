#pragma once
// The weekly contest's records that the preference store keeps.

#include <string>

#include "engine/platform/Json.h"

namespace game {

/// Status of the weekly contest.
enum class ContestStatus : int32_t { None = -1, Preparation = 0, Active = 1 };

/// The pet given as a contest's reward.
class ContestReward {
 public:
  ENGINE_JSON_FIELDS(contestId, rewardId)
  int contestId = 0;
  int rewardId = 0;
};

/// The doll the player entered into the current contest.
class ContestSendDollState {
 public:
  ENGINE_JSON_FIELDS(ContestId, SendDollUrl)
  int ContestId = 0;
  std::string SendDollUrl;
};

}  // namespace game

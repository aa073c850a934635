#pragma once
// The weekly contest config: which pet each contest gives as its reward.

#include <vector>

#include "app/records/ContestRecords.h"

namespace game {

class ContestConfig {
 public:
  ENGINE_JSON_FIELDS(contestRewards)
  std::vector<ContestReward> contestRewards;
};

}  // namespace game

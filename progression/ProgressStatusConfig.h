#pragma once
// The designers' table of statuses (ranks): where each begins on the star total, how many points each
// progress reward takes while it is current, its name and its glow colour. Lookups sort the table once
// and find a total's status by binary search over the distinct start values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// One row of the status table.
struct ProgressStatus {
  int32_t StartValue = 0;
  /// Points per progress reward while this status is current.
  int32_t RewardThreshold = 1;
  std::string TextKey;
  engine::Color TextColor{1, 1, 1, 1};
  /// Reward points left over from the statuses below, counted into this one's reward steps; computed
  /// when the table is cached.
  int32_t CumulativeLeftRewardsValue = 0;
};

/// Position of `points` within a reward step of `threshold` points: the remainder, truncating toward
/// zero; a threshold of 0 leaves the value whole.
int32_t RewardStepRemainder(int64_t value, int32_t threshold);

class ProgressStatusConfig {
 public:
  ProgressStatusConfig() = default;
  explicit ProgressStatusConfig(std::vector<ProgressStatus> statuses);

  /// The designer list, in the order it was entered.
  const std::vector<ProgressStatus>& Statuses() const { return statuses_; }
  /// Replaces the list and marks the cache stale (the asset was loaded again).
  void SetStatuses(std::vector<ProgressStatus> statuses);

  void EnsureInit();
  void RebuildCache();
  /// Index into the sorted statuses, -1 for an empty table.
  int GetStatusIndex(int points);
  /// The status of a total; null for an empty table.
  const ProgressStatus* GetStatusFor(int points);
  /// The status after the total's one; null past the last.
  const ProgressStatus* GetNextStatus(int points);
  /// The statuses ordered by start value (built on the first lookup).
  const std::vector<ProgressStatus>& Sorted();

 private:
  std::vector<ProgressStatus> statuses_;
  bool initialized_ = false;
  std::vector<ProgressStatus> sorted_;
  std::vector<int32_t> thresholds_;
  /// For each distinct start value, the first sorted row that has it: with two rows of one start value
  /// the lookups agree on the one the designer entered first.
  std::vector<size_t> firstOfThreshold_;
};

}  // namespace game

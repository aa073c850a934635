/*
 * Sorts the status rows by start value, works out the reward points carried up from lower rows,
 * and finds the status a total falls in or the one after it. SetStatuses only marks the cache
 * stale; the next lookup rebuilds it. Row pointers handed out lead into that cache, so they must
 * not be kept across a rebuild.
 */
#include "progression/ProgressStatusConfig.h"

#include <algorithm>

namespace game {

int32_t RewardStepRemainder(int64_t value, int32_t threshold) {
  // Modulo zero is undefined, and so is the smallest int64 value modulo -1, because the quotient
  // overflows; both thresholds are answered before the division.
  if (threshold == 0) return static_cast<int32_t>(value);
  if (threshold == -1) return 0;
  return static_cast<int32_t>(value % threshold);
}

ProgressStatusConfig::ProgressStatusConfig(std::vector<ProgressStatus> statuses)
    : statuses_(std::move(statuses)) {}

void ProgressStatusConfig::SetStatuses(std::vector<ProgressStatus> statuses) {
  statuses_ = std::move(statuses);
  initialized_ = false;
}

void ProgressStatusConfig::EnsureInit() {
  if (!initialized_) RebuildCache();
}

void ProgressStatusConfig::RebuildCache() {
  sorted_ = statuses_;
  thresholds_.clear();
  firstOfThreshold_.clear();
  // Equal start values keep the designer's order, so a tie always resolves to the row entered first.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const ProgressStatus& a, const ProgressStatus& b) {
    return a.StartValue < b.StartValue;
  });
  for (size_t i = 0; i < sorted_.size(); ++i) {
    if (thresholds_.empty() || thresholds_.back() != sorted_[i].StartValue) {
      thresholds_.push_back(sorted_[i].StartValue);
      firstOfThreshold_.push_back(i);
    }
    if (i == 0) {
      sorted_[i].CumulativeLeftRewardsValue = 0;
      continue;
    }
    // With starts 0, 100, 200 and thresholds 30, 40 for the first two rows, the second row carries
    // 100 % 30 = 10 and the third 10 + 100 % 40 = 30.
    const int64_t span = static_cast<int64_t>(sorted_[i].StartValue) - sorted_[i - 1].StartValue;
    sorted_[i].CumulativeLeftRewardsValue =
        sorted_[i - 1].CumulativeLeftRewardsValue + RewardStepRemainder(span, sorted_[i - 1].RewardThreshold);
  }
  initialized_ = true;
}

const std::vector<ProgressStatus>& ProgressStatusConfig::Sorted() {
  EnsureInit();
  return sorted_;
}

int ProgressStatusConfig::GetStatusIndex(int points) {
  EnsureInit();
  if (thresholds_.empty()) return -1;
  auto it = std::lower_bound(thresholds_.begin(), thresholds_.end(), points);
  size_t threshold = static_cast<size_t>(it - thresholds_.begin());
  // lower_bound gives the first start not below the total, so without an exact hit the status is
  // one back. With starts 0, 100, 200, a total of 150 lands on 200 and steps back to 100; a total
  // below the first start stays on the first row.
  if (it == thresholds_.end() || *it != points) threshold = threshold == 0 ? 0 : threshold - 1;
  return static_cast<int>(firstOfThreshold_[threshold]);
}

const ProgressStatus* ProgressStatusConfig::GetStatusFor(int points) {
  const int index = GetStatusIndex(points);
  return index < 0 ? nullptr : &sorted_[static_cast<size_t>(index)];
}

const ProgressStatus* ProgressStatusConfig::GetNextStatus(int points) {
  EnsureInit();
  if (sorted_.empty()) return nullptr;
  auto it = std::lower_bound(thresholds_.begin(), thresholds_.end(), points);
  size_t candidate = static_cast<size_t>(it - thresholds_.begin());
  // Without an exact hit lower_bound is already at the next status; a total equal to a start must
  // step past its own row, so 100 gives 200.
  if (it != thresholds_.end() && *it == points) candidate += 1;
  if (candidate >= thresholds_.size()) return nullptr;
  return &sorted_[firstOfThreshold_[candidate]];
}

}  // namespace game

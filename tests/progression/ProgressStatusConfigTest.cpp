/*
 * Tests the status table and the counting of reward steps, both as plain calculations without an
 * engine. The table sorts its rows by start value and gives each one the points left over from the
 * rows before it. CountRewardSteps uses these leftovers to carry unfinished steps across a status
 * start.
 */
#include <gtest/gtest.h>

#include "progression/ProgressStatusConfig.h"
#include "progression/RewardsController.h"

namespace game::testing {
namespace {

// Builds a row with a key made from its start value; the tests for ties pass their own keys, since
// equal starts would give equal keys.
ProgressStatus Row(int start, int threshold, std::string key = {}) {
  ProgressStatus s;
  s.StartValue = start;
  s.RewardThreshold = threshold;
  s.TextKey = key.empty() ? "key.status." + std::to_string(start) : key;
  return s;
}

TEST(ProgressStatusConfigTest, CumulativeLeftoversFollowTheSortedTable) {
  // Entered out of order: the cache sorts by start value.
  ProgressStatusConfig config({Row(30, 4), Row(0, 5), Row(12, 5)});
  const std::vector<ProgressStatus>& sorted = config.Sorted();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].StartValue, 0);
  EXPECT_EQ(sorted[0].CumulativeLeftRewardsValue, 0);
  // 12 points at a threshold of 5 leave 12 rem 5 = 2. The next span, 30 - 12 = 18, leaves 3, and
  // the sum 2 + 3 = 5 is kept as it is, not reduced by the threshold again.
  EXPECT_EQ(sorted[1].CumulativeLeftRewardsValue, 2);
  EXPECT_EQ(sorted[2].CumulativeLeftRewardsValue, 5);
}

TEST(ProgressStatusConfigTest, LeftoverOfAZeroThresholdIsTheWholeSpanAndOfMinusOneNothing) {
  ProgressStatusConfig config({Row(0, 0), Row(7, -1), Row(20, 5)});
  // A threshold of 0 cannot divide, so the whole span 7 - 0 is left over. The row with -1 adds
  // nothing for its span of 13, and the sum stays 7.
  EXPECT_EQ(config.Sorted()[1].CumulativeLeftRewardsValue, 7);
  EXPECT_EQ(config.Sorted()[2].CumulativeLeftRewardsValue, 7);
}

TEST(ProgressStatusConfigTest, LookupTable) {
  ProgressStatusConfig config({Row(10, 5), Row(20, 5), Row(40, 5)});
  struct Case {
    int points;
    int status;
    // The next status is the first one that starts above the points. Below the first start, as
    // with 0 or 9, the status falls back to the first row, so status and next are both the row at
    // 10.
    int next;  // -1: none
  } cases[] = {{0, 10, 10},  {9, 10, 10},  {10, 10, 20}, {15, 10, 20},
               {20, 20, 40}, {39, 20, 40}, {40, 40, -1}, {1000, 40, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    const ProgressStatus* status = config.GetStatusFor(c.points);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->StartValue, c.status);
    const ProgressStatus* next = config.GetNextStatus(c.points);
    if (c.next < 0) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->StartValue, c.next);
    }
  }
}

TEST(ProgressStatusConfigTest, AnEmptyTableHasNoStatus) {
  ProgressStatusConfig config;
  // An index of -1 and null pointers mark the missing status; callers have to check before they
  // use the result.
  EXPECT_EQ(config.GetStatusIndex(5), -1);
  EXPECT_EQ(config.GetStatusFor(5), nullptr);
  EXPECT_EQ(config.GetNextStatus(5), nullptr);
}

TEST(ProgressStatusConfigTest, TiedStartValuesResolveToTheRowEnteredFirstInEveryLookup) {
  ProgressStatusConfig config({Row(0, 5, "a"), Row(10, 5, "b"), Row(10, 5, "c"), Row(20, 5, "d")});
  EXPECT_EQ(config.GetStatusFor(10)->TextKey, "b");
  EXPECT_EQ(config.GetStatusFor(15)->TextKey, "b");
  EXPECT_EQ(config.GetNextStatus(5)->TextKey, "b");
  EXPECT_EQ(config.GetStatusFor(25)->TextKey, "d");
  // The next start has to be greater than 10, so the tied row c is passed over and never shown as
  // the next status.
  EXPECT_EQ(config.GetNextStatus(10)->TextKey, "d");
}

TEST(ProgressStatusConfigTest, ReplacingTheRowsRebuildsTheCache) {
  ProgressStatusConfig config({Row(0, 5)});
  // This lookup runs on the old rows first, so a cache that outlived SetStatuses would still give
  // null below.
  EXPECT_EQ(config.GetNextStatus(3), nullptr);
  config.SetStatuses({Row(0, 5), Row(5, 5)});
  ASSERT_NE(config.GetNextStatus(3), nullptr);
  EXPECT_EQ(config.GetNextStatus(3)->StartValue, 5);
}

TEST(RewardStepsTest, StepsWithinAndAcrossStatusStarts) {
  // (0, 5) and (12, 5): C = 2 in the second status.
  ProgressStatusConfig config({Row(0, 5), Row(12, 5)});
  struct Case {
    // Steps lie at 5 and 10, then at 15, 20, 25 and 30, since the carried 2 points shorten the
    // first step after 12. The start is not counted and the end is: 12 -> 15 earns the step at 15.
    // An equal or falling total earns none.
    int from, to, rewards;
  } cases[] = {
      {3, 6, 1},
      {14, 19, 1},
      // Crossing the start at 12: the reward at 10 (old status) is not lost.
      {9, 13, 1},
      // The carried 2 points complete the next step at 15.
      {12, 15, 1},
      {9, 15, 2},
      {0, 30, 6},
      {5, 5, 0},
      {7, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
    EXPECT_EQ(CountRewardSteps(config, c.from, c.to), c.rewards);
  }
}

TEST(RewardStepsTest, AnAwardOverSeveralStatusesCountsEachOne) {
  // (0, 4) (6, 3) (10, 10), leftovers 0, 2, 3: 0..6 gives 1 (at 4); 6..10 counts (2 + p - 6) / 3, 2 (at 7
  // and 10); from 10 on (3 + p - 10) / 10, one more at 17.
  ProgressStatusConfig config({Row(0, 4), Row(6, 3), Row(10, 10)});
  // The step at 10 falls on the start of the third status and still counts with the second one's
  // threshold: (2 + 10 - 6) / 3 = 2. The third then begins with 3 of 10 points, so its first step
  // comes 7 points later, at 17.
  EXPECT_EQ(CountRewardSteps(config, 0, 10), 3);
  EXPECT_EQ(CountRewardSteps(config, 0, 17), 4);
  EXPECT_EQ(CountRewardSteps(config, 1, 16), 3);
  // Split into single points the total is the same: nothing depends on how the award was cut.
  int single = 0;
  for (int p = 0; p < 17; ++p) single += CountRewardSteps(config, p, p + 1);
  EXPECT_EQ(single, 4);
}

TEST(RewardStepsTest, AZeroOrNegativeThresholdEarnsNothing) {
  ProgressStatusConfig zero({Row(0, 0)});
  EXPECT_EQ(CountRewardSteps(zero, 0, 50), 0);
  ProgressStatusConfig negative({Row(0, -2)});
  // For a negative threshold the test fixes just an upper bound: the count must not be positive.
  EXPECT_LE(CountRewardSteps(negative, 0, 50), 0);
}

}  // namespace
}  // namespace game::testing

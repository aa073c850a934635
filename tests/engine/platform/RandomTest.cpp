/*
 * Checks the random number generators with fixed seeds, so a run repeats the same draws. Range
 * tests look at each draw, while tests of spread count results against a loose bound.
 * RandomGenerator keeps its own state in each object; Random is shared and returns to a known
 * start through InitState.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "engine/platform/RandomGenerator.h"

namespace engine {
namespace {

TEST(RandomGenerator, SameSeedSameSequence) {
  RandomGenerator a(42), b(42), c(43);
  std::vector<uint64_t> first, second, other;
  for (int i = 0; i < 8; ++i) {
    first.push_back(a.NextUInt64());
    second.push_back(b.NextUInt64());
    other.push_back(c.NextUInt64());
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // Eight values have been drawn by now; seeding again must forget them and restart the sequence
  // from its first value.
  a.Seed(42);
  EXPECT_EQ(a.NextUInt64(), first[0]);
}

TEST(RandomGenerator, IntegerRangesHitEveryValueAndStayInside) {
  RandomGenerator random(7);
  std::map<int64_t, int> inclusive, halfOpen;
  for (int i = 0; i < 6000; ++i) {
    ++inclusive[random.RangeInclusive(-2, 3)];
    ++halfOpen[random.Range(0, 2)];
  }
  ASSERT_EQ(inclusive.size(), 6u);
  EXPECT_EQ(inclusive.begin()->first, -2);
  EXPECT_EQ(inclusive.rbegin()->first, 3);
  // Six values share 6000 draws. One standard deviation is about 29, so 800 lies nearly seven
  // below the mean, and fair draws hardly ever miss it.
  for (const auto& [value, count] : inclusive) EXPECT_GT(count, 800) << value;  // expected 1000 each
  ASSERT_EQ(halfOpen.size(), 2u);
  EXPECT_EQ(halfOpen.rbegin()->first, 1) << "max is excluded";
  // An empty half-open range gives its lower end; only a maximum below the minimum throws.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.RangeInclusive(INT64_MIN, INT64_MIN), INT64_MIN);
  // Here max - min + 1 is 2^64, which wraps to 0 in 64 bits.
  random.RangeInclusive(INT64_MIN, INT64_MAX);  // the full range must not divide by zero
  EXPECT_THROW(random.Range(3, 2), std::invalid_argument);
  EXPECT_THROW(random.RangeInclusive(3, 2), std::invalid_argument);
  EXPECT_THROW(random.Index(0), std::invalid_argument);
}

TEST(RandomGenerator, FloatsReachBothEndsDoublesStayBelowOne) {
  RandomGenerator random(1);
  double minDouble = 1, maxDouble = 0;
  for (int i = 0; i < 100'000; ++i) {
    const double d = random.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    minDouble = std::min(minDouble, d);
    maxDouble = std::max(maxDouble, d);
  }
  // About 100 of the 100,000 draws should fall below 0.001.
  EXPECT_LT(minDouble, 0.001);
  EXPECT_GT(maxDouble, 0.999);
  for (int i = 0; i < 10'000; ++i) {
    const float f = random.RangeFloat(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    // Ends in reverse order are accepted for floats, unlike the integer ranges, which throw.
    const float reversed = random.RangeFloat(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
  }
  EXPECT_EQ(random.RangeFloat(4.0f, 4.0f), 4.0f);
}

TEST(RandomGenerator, InclusiveFloatProducesZeroAndOne) {
  // 2^24 steps: across a few hundred million draws both ends show up; find them from a known seed
  // quickly by drawing until each is seen, with a generous bound.
  RandomGenerator random(99);
  bool sawZero = false, sawOne = false;
  // The bound is about twelve times the 2^24 steps; the loop stops as soon as both ends were seen.
  for (int64_t i = 0; i < 200'000'000 && !(sawZero && sawOne); ++i) {
    const float f = random.NextFloatInclusive();
    sawZero |= f == 0.0f;
    sawOne |= f == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(RandomGenerator, ShuffleIsAPermutationWithEveryOrderPossible) {
  RandomGenerator random(5);
  std::map<std::array<int, 3>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    std::array<int, 3> items = {1, 2, 3};
    random.Shuffle(items);
    ++orders[items];
  }
  // Three items have 3 * 2 * 1 = 6 orders.
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_GT(count, 800);  // expected 1000 each

  std::vector<int> many(100);
  std::iota(many.begin(), many.end(), 0);
  random.Shuffle(many);
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted[0], 0);
  EXPECT_EQ(sorted[99], 99);
  // A hundred different values with 0 lowest and 99 highest can only be the numbers put in, so
  // none was lost or doubled.
  EXPECT_EQ(std::set<int>(many.begin(), many.end()).size(), 100u);
  std::vector<int> empty;
  // Must not ask for an index, since Index(0) throws.
  random.Shuffle(empty);
}

TEST(RandomGenerator, ChoicePicksEveryElement) {
  RandomGenerator random(11);
  std::vector<std::string> phrases = {"a", "b", "c"};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(random.Choice(phrases));
  EXPECT_EQ(seen.size(), 3u);
  std::vector<int> none;
  EXPECT_THROW(random.Choice(none), std::invalid_argument);
}

TEST(Random, SharedValueIsRepeatableAfterInitState) {
  Random::InitState(1234);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
  Random::InitState(1234);
  // Exact comparison is right for floats here: the same state must give the same bits.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), first[i]);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const int n = Random::Range(2, 5);
    ASSERT_GE(n, 2);
    ASSERT_LT(n, 5);
  }
}

}  // namespace
}  // namespace engine

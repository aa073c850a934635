/*
 * Checks two weighted pickers with fixed draws: WeightedRandomList, which picks or shuffles shared
 * items that know their weight, and WeightedList, which stores a weight beside each value. A draw
 * in the range 0 to 1 is scaled by the total weight and walked down the list until it fits. Draws
 * counts how many random numbers were used, and twin generators with the same seed show that a
 * call took exactly the expected number. Edge cases are empty lists, single items, zero weights
 * and draws of exactly 0 or 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <deque>
#include <functional>
#include <stdexcept>
#include "foundation/helpers/WeightedList.h"
#include "foundation/helpers/WeightedRandomList.h"

#include "engine/platform/Random.h"
#include "engine/platform/RandomGenerator.h"

namespace game {
namespace {

// An item with a name to compare by and a fixed weight, which the list reads through IHaveWeight.
struct Offer final : IHaveWeight {
  Offer(std::string n, double w) : name(std::move(n)), weight(w) {}
  double Weight() const override { return weight; }
  std::string name;
  double weight;
};
using OfferPtr = std::shared_ptr<Offer>;

// Replays fixed draws in [0, 1) and counts them; running out is a test failure.
class Draws {
 public:
  Draws(std::initializer_list<double> values = {}) : values_(values) {}
  // The returned function points back to this object, so the Draws must outlive it. All functions
  // made from one Draws share its queue and count.
  std::function<double()> Fn() {
    return [this] {
      // The call is counted before the queue is checked, so a draw that throws is counted too.
      ++count;
      if (values_.empty()) throw std::runtime_error("no scripted draw left");
      double v = values_.front();
      values_.pop_front();
      return v;
    };
  }
  int count = 0;

 private:
  std::deque<double> values_;
};

std::vector<std::string> Names(const std::vector<OfferPtr>& list) {
  std::vector<std::string> out;
  for (const auto& o : list) out.push_back(o->name);
  return out;
}

auto All() {
  return [](const OfferPtr&) { return true; };
}

TEST(WeightedRandomListTest, EmptyAndSingleListsPickWithoutDrawing) {
  Draws draws;
  WeightedRandomList<OfferPtr> empty;
  EXPECT_EQ(empty.GetRandom(All(), draws.Fn()), nullptr);
  EXPECT_EQ(empty.GetRandom(), nullptr);
  // The weight of 0 does not matter here: a sole candidate is returned without a draw.
  WeightedRandomList<OfferPtr> one{std::make_shared<Offer>("a", 0.0)};
  EXPECT_EQ(one.GetRandom(All(), draws.Fn())->name, "a");
  EXPECT_EQ(draws.count, 0);
}

TEST(WeightedRandomListTest, PickWalksWeightsWithLessOrEqual) {
  // Weights 1, 2, 1: total 4. Draw 0.25 -> remaining 1 <= 1 picks the first; 0.5 -> 2, 1 after the first,
  // <= 2 picks the second; 0.99 -> 3.96 falls to the last.
  auto a = std::make_shared<Offer>("a", 1), b = std::make_shared<Offer>("b", 2), c = std::make_shared<Offer>("c", 1);
  WeightedRandomList<OfferPtr> list{a, b, c};
  EXPECT_EQ(list.GetRandomAt(0.25), a);
  EXPECT_EQ(list.GetRandomAt(0.5), b);
  EXPECT_EQ(list.GetRandomAt(0.99), c);
  EXPECT_EQ(list.GetRandomAt(0.0), a);  // a draw of exactly 0 takes the first candidate
  EXPECT_DOUBLE_EQ(list.Weight(), 4.0);
}

TEST(WeightedRandomListTest, OwnGeneratorReplaysFromItsSeed) {
  auto a = std::make_shared<Offer>("a", 1), b = std::make_shared<Offer>("b", 2), c = std::make_shared<Offer>("c", 1);
  WeightedRandomList<OfferPtr> list{a, b, c};
  // The list gets a generator with the same seed as the twin. They stay in step for 20 rounds only
  // if each pick takes exactly one double.
  list.SetRandomProvider(engine::RandomGenerator(42));
  engine::RandomGenerator twin(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(list.GetRandom(), list.GetRandomAt(twin.NextDouble())) << i;
}

TEST(WeightedRandomListTest, FilteredPickUsesCandidatesOnly) {
  auto a = std::make_shared<Offer>("a", 5), b = std::make_shared<Offer>("b", 1), c = std::make_shared<Offer>("c", 1);
  WeightedRandomList<OfferPtr> list{a, b, c};
  auto notA = [&](const OfferPtr& o) { return o != a; };
  Draws draws{0.6};  // total 2 over b and c: 1.2 > 1 -> c
  EXPECT_EQ(list.GetRandom(notA, draws.Fn()), c);
  EXPECT_EQ(list.GetRandom([](const OfferPtr&) { return false; }, draws.Fn()), nullptr);
  // One candidate is left after filtering, so it is returned without a draw, just as no candidate
  // gives null without one. Only the first pick used the script, and it held a single value.
  EXPECT_EQ(list.GetRandom([&](const OfferPtr& o) { return o == b; }, draws.Fn()), b);
  EXPECT_EQ(draws.count, 1);
}

TEST(WeightedRandomListTest, ShufflePutsZeroWeightsBehindUnlessTheDrawIsZero) {
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("B", 0), std::make_shared<Offer>("A", 1),
                                    std::make_shared<Offer>("C", 0)};
  engine::RandomGenerator uniform(1);
  Draws first{0.7, 0.3};
  // The total is 1, so 0.7 passes B with weight 0 and stops at A. Now B and C weigh 0 together,
  // the draw of 0.3 scales to 0, and 0 <= 0 takes B.
  EXPECT_EQ(Names(list.GetShuffledList(first.Fn(), uniform)), (std::vector<std::string>{"A", "B", "C"}));
  Draws second{0.0, 0.5};
  // A draw of 0 already fits B's weight of 0, so B comes first. Then 0.5 of the remaining total 1
  // picks A, and C is left.
  EXPECT_EQ(Names(list.GetShuffledList(second.Fn(), uniform)), (std::vector<std::string>{"B", "A", "C"}));
  // The list itself is untouched and the last position is never drawn for.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A", "C"}));
  // Each shuffle of three takes two draws, even when the remaining weights add up to 0.
  EXPECT_EQ(first.count + second.count, 4);
}

TEST(WeightedRandomListTest, ShuffleSubtractsThePlacedWeight) {
  // Weights 1, 3: first draw 0.5 -> 2 > 1, so the second comes first; one draw only.
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("x", 1), std::make_shared<Offer>("y", 3)};
  engine::RandomGenerator uniform(1);
  Draws draws{0.5};
  EXPECT_EQ(Names(list.GetShuffledList(draws.Fn(), uniform)), (std::vector<std::string>{"y", "x"}));
  // The last item left needs no choice, so two items cost one draw.
  EXPECT_EQ(draws.count, 1);
}

TEST(WeightedRandomListTest, ShuffleOfZeroTotalUsesTheUniformShuffle) {
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("p", 0), std::make_shared<Offer>("q", 0),
                                    std::make_shared<Offer>("r", 0), std::make_shared<Offer>("s", 0)};
  Draws none;
  engine::RandomGenerator uniform(7), twin(7);
  std::vector<std::string> expected{"p", "q", "r", "s"};
  // Fisher-Yates from the end, as the uniform shuffle does it.
  for (size_t i = expected.size(); i > 1; --i) std::swap(expected[twin.Index(i)], expected[i - 1]);
  EXPECT_EQ(Names(list.GetShuffledList(none.Fn(), uniform)), expected);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(uniform.NextUInt64(), twin.NextUInt64());  // exactly three uniform draws were taken
}

TEST(WeightedRandomListTest, SmallShufflesReturnNewLists) {
  Draws none;
  engine::RandomGenerator uniform(3), twin(3);
  WeightedRandomList<OfferPtr> one{std::make_shared<Offer>("a", 1)};
  auto copy = one.GetShuffledList(none.Fn(), uniform);
  ASSERT_EQ(copy.size(), 1u);
  // Emptying the returned list must leave the source alone, which shows that even a one-item
  // shuffle hands out a separate list.
  copy.clear();
  EXPECT_EQ(one.size(), 1u);
  EXPECT_TRUE(WeightedRandomList<OfferPtr>().GetShuffledList(none.Fn(), uniform).empty());
  EXPECT_EQ(none.count, 0);
  // Equal next values show that neither small shuffle took anything from the uniform generator.
  EXPECT_EQ(uniform.NextUInt64(), twin.NextUInt64());
}

TEST(RandomUtilityTest, ShortListsDrawNothing) {
  engine::RandomGenerator random(5), twin(5);
  std::vector<int> none, one{7};
  RandomUtility::ShuffleList(none, random);
  RandomUtility::ShuffleList(one, random);
  EXPECT_EQ(one, std::vector<int>{7});
  // Lists of zero or one element leave the generator where its twin is, so shuffling them does not
  // shift later results.
  EXPECT_EQ(random.NextUInt64(), twin.NextUInt64());
}

TEST(WeightedListTest, EmptyListThrows) {
  WeightedList<int> list;
  try {
    list.GetRandom();
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    // Unlike WeightedRandomList, which gives null when empty, this list throws, and the exact text
    // is part of the check.
    EXPECT_STREQ(e.what(), "WeightedList empty");
  }
}

TEST(WeightedListTest, PicksByRunningSum) {
  struct Case {
    float draw;
    int expected;
  };
  WeightedList<int> list;
  list.Add(10, 1.0f);
  list.Add(20, 3.0f);
  // The total is 4. A draw of 0.25 scales to 1.0, which still fits the first weight of 1; 0.26
  // gives 1.04 and moves on to 20. A full draw gives 4 and ends on the last entry.
  for (Case c : {Case{0.25f, 10}, Case{0.26f, 20}, Case{0.0f, 10}, Case{1.0f, 20}}) {
    EXPECT_EQ(list.GetAt(c.draw), c.expected) << "draw " << c.draw;
  }
  EXPECT_EQ(list.Count(), 2);
}

TEST(WeightedListTest, ZeroWeightsGiveTheFirstAndClearResets) {
  WeightedList<std::string> list;
  list.AddRange(std::vector<std::string>{"a", "b", "c"}, 0.0f);
  // With a total of 0 even a full draw scales to 0, which already fits the first entry.
  EXPECT_EQ(list.GetAt(1.0f), "a");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.Add("z", 0.1f);
  list.Add("y", 0.2f);
  list.Add("x", 0.3f);
  // a full draw stays inside the list even with inexact float sums
  EXPECT_EQ(list.GetAt(1.0f), "x");
  // The shared value picks the same as its replayed draw.
  engine::Random::InitState(11);
  const float draw = engine::Random::Value();
  // Seeding again rewinds the shared generator, so GetRandom draws the very value that was read
  // above.
  engine::Random::InitState(11);
  EXPECT_EQ(list.GetRandom(), list.GetAt(draw));
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/WeightedList.h"
#include "foundation/WeightedRandomList.h"
#include "tests/foundation/ScriptedRandom.h"

namespace game {
namespace {

using testing::ScriptedRandom;

struct Offer final : IHaveWeight {
  Offer(std::string n, double w) : name(std::move(n)), weight(w) {}
  double Weight() const override { return weight; }
  std::string name;
  double weight;
};
using OfferPtr = std::shared_ptr<Offer>;

// Every list made while the fixture lives draws from `script`; the shared shuffle source from `shared`.
class WeightedRandomListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = RandomSourceFactory::SetFactory([this] {
      ++sourcesMade;
      return std::unique_ptr<IRandomSource>(new Forwarding(script));
    });
  }
  void TearDown() override {
    RandomSourceFactory::SetFactory(previous_);
    RandomUtility::SetSourceForTests(nullptr);
  }
  struct Forwarding final : IRandomSource {
    explicit Forwarding(ScriptedRandom& s) : s_(s) {}
    double NextDouble() override { return s_.NextDouble(); }
    int Next(int m) override { return s_.Next(m); }
    ScriptedRandom& s_;
  };
  static std::vector<std::string> Names(const std::vector<OfferPtr>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o->name);
    return out;
  }
  ScriptedRandom script;
  int sourcesMade = 0;
  RandomSourceFactory::Factory previous_;
};

TEST_F(WeightedRandomListTest, EmptyAndSingleListsPickWithoutDrawing) {
  WeightedRandomList<OfferPtr> empty;
  EXPECT_EQ(empty.GetRandom(), nullptr);
  WeightedRandomList<OfferPtr> one{std::make_shared<Offer>("a", 0.0)};
  EXPECT_EQ(one.GetRandom()->name, "a");
  EXPECT_EQ(script.draws, 0);
  EXPECT_EQ(sourcesMade, 0);
}

TEST_F(WeightedRandomListTest, PickWalksWeightsWithLessOrEqual) {
  // Weights 1, 2, 1: total 4. Draw 0.25 -> remaining 1 <= 1 picks the first; 0.5 -> 2, 1 after the first,
  // <= 2 picks the second; 0.99 -> 3.96 falls to the last.
  auto a = std::make_shared<Offer>("a", 1), b = std::make_shared<Offer>("b", 2), c = std::make_shared<Offer>("c", 1);
  WeightedRandomList<OfferPtr> list{a, b, c};
  script = ScriptedRandom({0.25, 0.5, 0.99, 0.0});
  EXPECT_EQ(list.GetRandom(), a);
  EXPECT_EQ(list.GetRandom(), b);
  EXPECT_EQ(list.GetRandom(), c);
  EXPECT_EQ(list.GetRandom(), a);  // a draw of exactly 0 takes the first candidate
  EXPECT_EQ(sourcesMade, 1);       // one source per list, kept
  EXPECT_DOUBLE_EQ(list.Weight(), 4.0);
}

TEST_F(WeightedRandomListTest, FilteredPickUsesCandidatesOnly) {
  auto a = std::make_shared<Offer>("a", 5), b = std::make_shared<Offer>("b", 1), c = std::make_shared<Offer>("c", 1);
  WeightedRandomList<OfferPtr> list{a, b, c};
  auto notA = [&](const OfferPtr& o) { return o != a; };
  script = ScriptedRandom({0.6});  // total 2 over b and c: 1.2 > 1 -> c
  EXPECT_EQ(list.GetRandom(notA), c);
  EXPECT_EQ(list.GetRandom([](const OfferPtr&) { return false; }), nullptr);
  EXPECT_EQ(list.GetRandom([&](const OfferPtr& o) { return o == b; }), b);
  EXPECT_EQ(script.draws, 1);
}

TEST_F(WeightedRandomListTest, ShufflePutsZeroWeightsBehindUnlessTheDrawIsZero) {
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("B", 0), std::make_shared<Offer>("A", 1),
                                    std::make_shared<Offer>("C", 0)};
  script = ScriptedRandom({0.7, 0.3});
  EXPECT_EQ(Names(list.GetShuffledList()), (std::vector<std::string>{"A", "B", "C"}));
  script = ScriptedRandom({0.0, 0.5});
  EXPECT_EQ(Names(list.GetShuffledList()), (std::vector<std::string>{"B", "A", "C"}));
  // The list itself is untouched and the last position is never drawn for.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(script.draws, 2);
}

TEST_F(WeightedRandomListTest, ShuffleSubtractsThePlacedWeight) {
  // Weights 1, 3: first draw 0.5 -> 2 > 1, so the second comes first; one draw only.
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("x", 1), std::make_shared<Offer>("y", 3)};
  script = ScriptedRandom({0.5});
  EXPECT_EQ(Names(list.GetShuffledList()), (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(script.draws, 1);
}

TEST_F(WeightedRandomListTest, ShuffleOfZeroTotalUsesTheSharedUniformShuffle) {
  WeightedRandomList<OfferPtr> list{std::make_shared<Offer>("p", 0), std::make_shared<Offer>("q", 0),
                                    std::make_shared<Offer>("r", 0)};
  auto shared = std::make_unique<ScriptedRandom>(std::deque<double>{}, std::deque<int>{0, 1});
  ScriptedRandom* sharedRaw = shared.get();
  RandomUtility::SetSourceForTests(std::move(shared));
  // i=3: k=0, swap 0 and 2 -> r q p; i=2: k=1, swap 1 and 1 -> r q p.
  EXPECT_EQ(Names(list.GetShuffledList()), (std::vector<std::string>{"r", "q", "p"}));
  EXPECT_EQ(sharedRaw->draws, 2);
  EXPECT_EQ(script.draws, 0);
}

TEST_F(WeightedRandomListTest, SmallShufflesReturnNewLists) {
  WeightedRandomList<OfferPtr> one{std::make_shared<Offer>("a", 1)};
  auto copy = one.GetShuffledList();
  ASSERT_EQ(copy.size(), 1u);
  copy.clear();
  EXPECT_EQ(one.size(), 1u);
  EXPECT_TRUE(WeightedRandomList<OfferPtr>().GetShuffledList().empty());
  EXPECT_EQ(script.draws, 0);
}

TEST(RandomUtilityTest, ShortListsDrawNothing) {
  auto source = std::make_unique<ScriptedRandom>();
  ScriptedRandom* raw = source.get();
  RandomUtility::SetSourceForTests(std::move(source));
  std::vector<int> none, one{7};
  RandomUtility::ShuffleList(none);
  RandomUtility::ShuffleList(one);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(raw->draws, 0);
  RandomUtility::SetSourceForTests(nullptr);
}

class WeightedListTest : public ::testing::Test {
 protected:
  void TearDown() override { GlobalRandom::SetProvider(nullptr); }
  void Draw(float v) {
    GlobalRandom::SetProvider([v] { return v; });
  }
};

TEST_F(WeightedListTest, EmptyListThrows) {
  WeightedList<int> list;
  try {
    list.GetRandom();
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "WeightedList empty");
  }
}

TEST_F(WeightedListTest, PicksByRunningSum) {
  struct Case {
    float draw;
    int expected;
  };
  WeightedList<int> list;
  list.Add(10, 1.0f);
  list.Add(20, 3.0f);
  for (Case c : {Case{0.25f, 10}, Case{0.26f, 20}, Case{0.0f, 10}, Case{1.0f, 20}}) {
    Draw(c.draw);
    EXPECT_EQ(list.GetRandom(), c.expected) << "draw " << c.draw;
  }
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(WeightedListTest, ZeroWeightsGiveTheFirstAndClearResets) {
  WeightedList<std::string> list;
  list.AddRange(std::vector<std::string>{"a", "b", "c"}, 0.0f);
  Draw(1.0f);
  EXPECT_EQ(list.GetRandom(), "a");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.Add("z", 0.1f);
  list.Add("y", 0.2f);
  list.Add("x", 0.3f);
  Draw(1.0f);  // a full draw stays inside the list even with inexact float sums
  EXPECT_EQ(list.GetRandom(), "x");
}

}  // namespace
}  // namespace game

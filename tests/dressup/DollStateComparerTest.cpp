/*
 * Checks how closely one doll's outfit matches a reference outfit, and how that score turns into
 * stars. The tests fill two doll states through a small helper, hand both to a comparer and read a
 * score from 0 to 1. The score is worked out in two layers: categories worn by either doll form
 * the denominator, and a category with the same item on both adds the share of the reference's
 * coloured parts that the copy comes close to. Star counts then depend on how many thresholds of
 * an ascending list the score reaches.
 */
#include "dressup/copylook/DollStateComparer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace game {
namespace {

/// The shape of a parsed item that a saved record is made from: an id and no coloured slots (the tests
/// write the part colours straight into the record).
struct ItemId {
  // Gives the record's constructor the slot element type it expects; the list stays empty here, so
  // no colour pointer is followed.
  struct NoSlot {
    int NumberColor = 0;
    const ColorInHVS* Color = nullptr;
  };
  int ID = 0;
  std::vector<NoSlot> SlotsList;
};

// Puts an item on the doll, replacing what the category held. The colours are keyed by part number
// and written after construction, because the record is built from an item without slots.
void Wear(DollState& state, Category category, int id, std::map<int, engine::Color> colors = {}) {
  SkeletonSlotState record(ItemId{id, {}});
  record.SlotPartColors() = std::move(colors);
  state.DollItems().insert_or_assign(category, record);
}

const engine::Color kRed{1, 0, 0, 1};
// Both lists ascend and hold five steps, so five stars is the most a score can earn. They differ
// in the last two, which makes the top sticker star much harder to reach.
const std::vector<float> kWinnerThresholds = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
const std::vector<float> kStickerThresholds = {0.2f, 0.35f, 0.5f, 0.75f, 0.99f};

// No category is worn on either side, so there is nothing to divide by; the result must still be a
// full score.
TEST(DollStateComparer, TwoBareDollsMatchFully) {
  DollState reference, current;
  DollStateComparer comparer(reference, current);
  EXPECT_FLOAT_EQ(comparer.Compare(), 1.0f);
  EXPECT_EQ(GetStarsByScore(comparer.Compare(), kWinnerThresholds), 5);
}

// The denominator is the union of worn categories. Dress and shoes against dress alone gives 1 of
// 2, and 0.5 reaches the thresholds 0.2, 0.35 and 0.5, hence three stars.
TEST(DollStateComparer, AMissingCategoryCostsAsMuchAsAnExtraOne) {
  DollState reference, current;
  Wear(reference, Category::dress, 3, {{1, kRed}});
  Wear(reference, Category::shoes, 2);
  Wear(current, Category::dress, 3, {{1, kRed}});
  DollStateComparer comparer(reference, current);
  EXPECT_FLOAT_EQ(comparer.Compare(), 0.5f);
  EXPECT_EQ(GetStarsByScore(comparer.Compare(), kWinnerThresholds), 3);

  // The extra hat widens the union to dress, shoes and hat, so the one match is now worth 1/3.
  // That passes 0.2 but not 0.35, leaving one star.
  Wear(current, Category::hat, 1);
  EXPECT_NEAR(comparer.Compare(), 1.0f / 3.0f, 1e-6);
  EXPECT_EQ(GetStarsByScore(comparer.Compare(), kWinnerThresholds), 1);
}

// The item id is compared before the colours count: equal reds on dress 3 and dress 4 earn
// nothing.
TEST(DollStateComparer, ADifferentItemScoresNothingWhateverItsColours) {
  DollState reference, current;
  Wear(reference, Category::dress, 3, {{1, kRed}});
  Wear(current, Category::dress, 4, {{1, kRed}});
  EXPECT_FLOAT_EQ(DollStateComparer(reference, current).Compare(), 0.0f);
}

// The score follows the live state: the comparer holds the states, not copies.
TEST(DollStateComparer, ScoresTheCopyAsItIsNow) {
  DollState reference, current;
  Wear(reference, Category::top, 1);
  DollStateComparer comparer(reference, current);
  EXPECT_FLOAT_EQ(comparer.Compare(), 0.0f);
  Wear(current, Category::top, 1);
  EXPECT_FLOAT_EQ(comparer.Compare(), 1.0f);
}

// One row of the colour table. Both dolls wear the same dress, so the whole score comes from the
// part colours, keyed by part number.
struct ColourCase {
  const char* what;
  std::map<int, engine::Color> reference;
  std::map<int, engine::Color> current;
  float score;
};

class ColourScore : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourScore, CountsTheExamplesPartsThatAreCloseEnough) {
  const ColourCase& c = GetParam();
  DollState reference, current;
  Wear(reference, Category::dress, 7, c.reference);
  Wear(current, Category::dress, 7, c.current);
  const float score = DollStateComparer(reference, current).Compare();
  // Rows whose reference has no parts would turn into 0/0 if the part count were divided by
  // blindly, so NaN is ruled out by name.
  EXPECT_FALSE(std::isnan(score));
  EXPECT_FLOAT_EQ(score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ColourScore,
    ::testing::Values(
        ColourCase{"same colours", {{1, kRed}, {2, {0, 0, 1, 1}}}, {{1, kRed}, {2, {0, 0, 1, 1}}}, 1.0f},
        ColourCase{
            "one of two parts off", {{1, kRed}, {2, {0, 0, 1, 1}}}, {{1, kRed}, {2, {0, 1, 0, 1}}}, 0.5f},
        // Exactly the single-precision 0.3 away still matches.
        ColourCase{"at the tolerance", {{1, {0.5f, 0.5f, 0.5f, 1}}}, {{1, {0.8f, 0.5f, 0.5f, 1}}}, 1.0f},
        ColourCase{"just past it", {{1, {0.5f, 0.5f, 0.5f, 1}}}, {{1, {0.81f, 0.5f, 0.5f, 1}}}, 0.0f},
        ColourCase{"alpha never counts", {{1, {1, 0, 0, 1}}}, {{1, {1, 0, 0, 0}}}, 1.0f},
        // A part the copy lacks counts as unmatched; the example's part count stays the denominator.
        ColourCase{"a missing part", {{1, kRed}, {2, kRed}}, {{1, kRed}}, 0.5f},
        ColourCase{"parts only the copy has", {{1, kRed}}, {{1, kRed}, {3, {0, 0, 0, 1}}}, 1.0f},
        ColourCase{"no colours on either", {}, {}, 1.0f},
        // The example's item has no colours at all: the copy's colours cannot miss anything of it.
        ColourCase{"no colours on the example's item", {}, {{1, kRed}}, 1.0f}),
    [](const ::testing::TestParamInfo<ColourCase>& param) {
      // Test names may hold only letters, digits and underscores, so "same colours" becomes
      // "same_colours". The descriptions must stay distinct after this replacement.
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(DollStateComparer, TellsWhetherTheExampleWearsAnItemAndItsColour) {
  DollState reference, current;
  Wear(reference, Category::dress, 3, {{2, {0.2f, 0.4f, 0.6f, 1}}});
  DollStateComparer comparer(reference, current);
  EXPECT_TRUE(comparer.HasSlot(Category::dress, 3));
  EXPECT_FALSE(comparer.HasSlot(Category::dress, 4));
  EXPECT_FALSE(comparer.HasSlot(Category::top, 3));
  // Red is 0.1 off, within the tolerance, and the differing alpha is ignored. The next line is 0.7
  // off in red and fails.
  EXPECT_TRUE(comparer.IsColorMatch(Category::dress, 3, 2, {0.3f, 0.4f, 0.6f, 0.2f}));
  EXPECT_FALSE(comparer.IsColorMatch(Category::dress, 3, 2, {0.9f, 0.4f, 0.6f, 1}));
  EXPECT_FALSE(comparer.IsColorMatch(Category::dress, 3, 1, {0.2f, 0.4f, 0.6f, 1}))
      << "the example has no part 1";
  EXPECT_FALSE(comparer.IsColorMatch(Category::dress, 4, 2, {0.2f, 0.4f, 0.6f, 1})) << "another item";
}

// Compared exactly on purpose. 0.8f minus 0.5f is this very number, so the "at the tolerance" row
// matches; a double 0.3 is slightly smaller and would reject it.
TEST(DollStateComparer, TheToleranceIsTheSinglePrecisionValueWidened) {
  EXPECT_EQ(DollStateComparer::colorTolerance, 0.30000001192092896);
}

struct StarsCase {
  float score;
  const std::vector<float>* thresholds;
  int stars;
};

TEST(GetStarsByScore, CountsTheThresholdsReached) {
  const std::vector<StarsCase> cases = {
      {0.0f, &kWinnerThresholds, 0},   {0.19f, &kWinnerThresholds, 0},  {0.2f, &kWinnerThresholds, 1},
      {0.5f, &kWinnerThresholds, 3},   {0.8f, &kWinnerThresholds, 5},   {1.0f, &kWinnerThresholds, 5},
      {0.98f, &kStickerThresholds, 4}, {0.99f, &kStickerThresholds, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetStarsByScore(c.score, *c.thresholds), c.stars) << "score " << c.score;
  }
  // Without thresholds there is nothing to reach, so even a perfect score earns no stars.
  EXPECT_EQ(GetStarsByScore(1.0f, {}), 0);
}

}  // namespace
}  // namespace game

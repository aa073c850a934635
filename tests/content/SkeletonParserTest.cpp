/*
 * Pins down how slot names turn into wardrobe items and pet parts. Each test builds a skeleton
 * from names, registers colour sets where a colour part needs them, runs the parser, and inspects
 * the items grouped by category along with the worn items it fills in. The parameterised suites
 * hold the naming rules and the error messages as tables, so a new naming case is one more row.
 * The remaining tests cover what needs several slots at once: order, sharing, worn state and pets.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/parsers/SkeletonAnimToSlotsListsParser.h"
#include "engine/platform/Log.h"
#include "tests/content/ParserTestSupport.h"

namespace game {
namespace {

using contenttest::FakeColors;
using contenttest::MakeSkeleton;
using contenttest::SlotSpec;

// For a name that is not an item, the parser must return nothing at all, and the category and id
// serve only to register colours.
struct OneSlotCase {
  std::string slotName;
  bool isItem;
  Category category;
  int id;
  std::string storedName;
  int numberColor;  // 0: none
};

class SlotGrammarTest : public ::testing::TestWithParam<OneSlotCase> {};

// Three colours are registered for every row, so a result without a colour comes from the name and
// not from a missing set. The stored name loses any prefix up to '/' or '-', while the engine slot
// keeps its full name.
TEST_P(SlotGrammarTest, FilesTheSlotUnderItsCategoryIdAndColourPart) {
  const OneSlotCase& c = GetParam();
  auto skeleton = MakeSkeleton({{c.slotName}});
  FakeColors colors;
  colors.Set(c.category, c.id, 3);
  WornItemByCategory worn;
  SlotItemsByCategory items = SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
  if (!c.isItem) {
    EXPECT_TRUE(items.empty()) << c.slotName;
    return;
  }
  const auto* list = items.Find(c.category);
  ASSERT_NE(list, nullptr) << c.slotName;
  ASSERT_EQ(list->size(), 1u);
  const SkeletonSlotData& item = *list->front();
  EXPECT_EQ(item.ID(), c.id);
  ASSERT_EQ(item.Names.size(), 1u);
  EXPECT_EQ(item.Names[0], c.storedName);
  ASSERT_EQ(item.SlotsList.size(), 1u);
  EXPECT_EQ(item.SlotsList[0]->NumberColor, c.numberColor);
  // The colour pointer is set exactly when the name carries a colour part.
  EXPECT_EQ(item.SlotsList[0]->Color != nullptr, c.numberColor != 0);
  EXPECT_EQ(item.SlotsList[0]->Slot->Name(), c.slotName);
}

// A name splits at underscores: "top_5_sleeve_f2" is category top, id 5, and colour part 2 from
// the fourth piece. A side letter after the category is dropped, so shoesr and shoesl are both
// shoes, but the digit in hair2 belongs to the category. An unknown category still makes an item,
// filed under kNoCategory, whereas skin, sleep and a bare "dress" make none.
INSTANTIATE_TEST_SUITE_P(
    Names, SlotGrammarTest,
    ::testing::Values(OneSlotCase{"dress_12", true, Category::dress, 12, "dress_12", 0},
                      OneSlotCase{"body/shoesr_3", true, Category::shoes, 3, "shoesr_3", 0},
                      OneSlotCase{"body-shoesl_3", true, Category::shoes, 3, "shoesl_3", 0},
                      OneSlotCase{"body/hat_2", true, Category::hat, 2, "hat_2", 0},
                      OneSlotCase{"top_5_sleeve_f2", true, Category::top, 5, "top_5_sleeve_f2", 2},
                      // An id part ending in 'l' counts as item 1.
                      OneSlotCase{"hair_l", true, Category::hair, 1, "hair_l", 0},
                      OneSlotCase{"hair2_4", true, Category::hair2, 4, "hair2_4", 0},
                      OneSlotCase{"hairr_4", true, Category::hair, 4, "hairr_4", 0},
                      OneSlotCase{"None_4", true, kNoCategory, 4, "None_4", 0},
                      OneSlotCase{"wig_4", true, kNoCategory, 4, "wig_4", 0},
                      // Three and five parts: no colour part.
                      OneSlotCase{"shoes_12_heel", true, Category::shoes, 12, "shoes_12_heel", 0},
                      OneSlotCase{"shoes_12_heel_f2_x", true, Category::shoes, 12, "shoes_12_heel_f2_x", 0},
                      // Categories compare case-sensitively.
                      OneSlotCase{"Dress_1", true, kNoCategory, 1, "Dress_1", 0},
                      OneSlotCase{"skin_1", false, Category::None, 0, "", 0},
                      OneSlotCase{"sleep_2", false, Category::None, 0, "", 0},
                      OneSlotCase{"sleep", false, Category::None, 0, "", 0},
                      OneSlotCase{"_f__f", false, Category::None, 0, "", 0},
                      OneSlotCase{"dress", false, Category::None, 0, "", 0}));

// Four slots give two items. Dress 3 comes first in the skeleton, but items are ordered by id, so
// dress 1 leads; within an item the names keep slot order.
TEST(SkeletonParserTest, ItemsOfACategoryAreSortedAndColourPartsShareTheSetsRecords) {
  auto skeleton = MakeSkeleton({{"dress_3"}, {"dress_3_lace_f1"}, {"dress_3_bow_f2"}, {"dress_1"}});
  FakeColors colors;
  colors.Set(Category::dress, 3, 2);
  WornItemByCategory worn;
  SlotItemsByCategory items = SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
  const auto& dress = *items.Find(Category::dress);
  ASSERT_EQ(dress.size(), 2u);
  EXPECT_EQ(dress[0]->ID(), 1);
  EXPECT_EQ(dress[1]->ID(), 3);
  const SkeletonSlotData& three = *dress[1];
  EXPECT_EQ(three.Names, (std::vector<std::string>{"dress_3", "dress_3_lace_f1", "dress_3_bow_f2"}));
  // The count outlives the colour set itself, so code running after the parse can still use
  // CountColors() but must not expect Colors().
  EXPECT_EQ(three.CountColors(), 2);
  EXPECT_EQ(three.Colors(), nullptr) << "the colour set is dropped after parsing";
  ASSERT_EQ(three.SlotsList.size(), 3u);
  EXPECT_EQ(three.SlotsList[0]->NumberColor, 0);
  EXPECT_EQ(three.SlotsList[1]->NumberColor, 1);
  EXPECT_EQ(three.SlotsList[2]->NumberColor, 2);
  // Colour parts count from 1: f1 takes the first registered colour, hue 0.1, and f2 the second,
  // hue 0.2.
  EXPECT_FLOAT_EQ(three.SlotsList[1]->Color->H, 0.1f);
  EXPECT_FLOAT_EQ(three.SlotsList[2]->Color->H, 0.2f);
  EXPECT_EQ(dress[0]->CountColors(), 0);
}

// The left and right gloves share category and id, so they merge into one item with two slots.
// Shoes stay first because shoes_1 is met before the gloves, even though shoes_2 comes after them.
TEST(SkeletonParserTest, GlovePairsAreOneItemAndCategoriesKeepTheirFirstAppearance) {
  auto skeleton = MakeSkeleton({{"shoes_1"}, {"glovesl_2"}, {"glovesr_2"}, {"shoes_2"}});
  FakeColors colors;
  WornItemByCategory worn;
  SlotItemsByCategory items = SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.begin()->first, Category::shoes);
  const auto& gloves = *items.Find(Category::gloves);
  ASSERT_EQ(gloves.size(), 1u);
  EXPECT_EQ(gloves[0]->Names, (std::vector<std::string>{"glovesl_2", "glovesr_2"}));
  EXPECT_EQ(gloves[0]->SlotsList.size(), 2u);
}

// Both hair_2 and hair_5 are shown, and the earlier one wins. The tip slot is shown too, but it
// belongs to item 2 and so is not a rival.
TEST(SkeletonParserTest, TheFirstShownItemIsWornAndASecondOneIsLogged) {
  engine::ScopedLogCapture log;
  auto skeleton = MakeSkeleton({{"hair_2", true}, {"hair_2_tip_f1", true}, {"hair_5", true}, {"dress_1", false}});
  FakeColors colors;
  colors.Set(Category::hair, 2, 1);
  WornItemByCategory worn;
  SlotItemsByCategory items = SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
  ASSERT_EQ(worn.size(), 1u) << "a category with nothing shown has no worn item";
  const SkeletonSlotData& hair = **worn.Find(Category::hair);
  EXPECT_EQ(hair.ID(), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Multiple attacments in categoryhair_2"));

  // The worn copy holds the parsed entries themselves, then its own copies of them.
  ASSERT_EQ(hair.SlotsList.size(), 4u);
  const SkeletonSlotData& parsed = *items.Find(Category::hair)->front();
  // Two parsed slots plus two copies make four. Entries 0 and 1 are the parsed objects, so a
  // change to them shows in both lists. Entry 3 copies entry 1 with a colour object of its own, so
  // recolouring it leaves the parsed item alone, though both still point at the same engine slot.
  EXPECT_EQ(hair.SlotsList[0], parsed.SlotsList[0]);
  EXPECT_EQ(hair.SlotsList[1], parsed.SlotsList[1]);
  EXPECT_NE(hair.SlotsList[3], parsed.SlotsList[1]);
  EXPECT_EQ(hair.SlotsList[3]->Slot, parsed.SlotsList[1]->Slot);
  ASSERT_NE(hair.SlotsList[3]->Color, nullptr);
  EXPECT_NE(hair.SlotsList[3]->Color, parsed.SlotsList[1]->Color);
  EXPECT_FLOAT_EQ(hair.SlotsList[3]->Color->H, parsed.SlotsList[1]->Color->H);
}

// A colour count of -1 registers no set at all, which leads to a different error from a set that
// is too small.
struct BadSlotCase {
  std::vector<std::string> slots;
  int colours;  // colours given to dress 3; -1 for none
  std::string message;
};

class BadSlotTest : public ::testing::TestWithParam<BadSlotCase> {};

TEST_P(BadSlotTest, ThrowsWithTheContractMessage) {
  const BadSlotCase& c = GetParam();
  std::vector<SlotSpec> specs;
  for (const auto& name : c.slots) specs.push_back({name});
  auto skeleton = MakeSkeleton(specs);
  FakeColors colors;
  if (c.colours >= 0) colors.Set(Category::dress, 3, c.colours);
  WornItemByCategory worn;
  try {
    SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
    FAIL() << "no error for " << c.slots.back();
  } catch (const std::exception& e) {
    // rfind with position 0 returns 0 only if the text starts with the message, so a row may give
    // just the beginning.
    EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
  }
}

// The number is parsed after the 'f' is cut off, which is why the message for "fq" quotes only
// "q". With two colours, part 3 fails as 3 > 2, and part 0 fails because parts count from 1.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSlotTest,
    ::testing::Values(BadSlotCase{{"dress_x"}, -1, "Error in try parse to int x dress_x"},
                      BadSlotCase{{"dress_3_lace_fq"}, 2, "Error in try parse to int q dress_3_lace_fq"},
                      BadSlotCase{{"dress_3_lace_f1"}, -1, "Colors set not found: dress_3_lace_f1 1"},
                      BadSlotCase{{"dress_3_lace_f3"}, 2, "Colors count wrong: dress_3_lace_f3 3 > 2"},
                      BadSlotCase{{"dress_3_lace_f0"}, 2, "colour part 0"}));

// A pet slot counts as colourable when its name ends in _f and a single digit. "tail_12" has no
// 'f' and "tail_f12" has two digits, so both are skipped, the latter without a colour count error.
TEST(PetParserTest, ColourableSlotsTakeTheirPartsColour) {
  auto skeleton = MakeSkeleton({{"body"}, {"ear_f2"}, {"tail_12"}, {"tail_f12"}, {"paw_f1"}});
  SkeletonSlotData pet = SkeletonAnimToSlotsListsParser::ParseForPet(
      *skeleton, {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 0.5f}});
  EXPECT_EQ(pet.ID(), 0);
  EXPECT_EQ(pet.CountColors(), 2);
  EXPECT_EQ(pet.Names, (std::vector<std::string>{"ear_f2", "paw_f1"}));
  ASSERT_EQ(pet.SlotsList.size(), 2u);
  EXPECT_EQ(pet.SlotsList[0]->NumberColor, 2);
  // The colour is stored as HVS and converted back to RGB here, hence the tolerance.
  EXPECT_NEAR(pet.SlotsList[0]->Color->GetColorInRGB().b, 1.0f, 1e-5);
  EXPECT_NEAR(pet.SlotsList[1]->Color->GetColorInRGB().r, 1.0f, 1e-5);
  ASSERT_NE(pet.Colors(), nullptr) << "a pet keeps its colour set";
}

// "f3" has the one-digit form, so it is taken as a colour part and checked against the two colours
// given. Both the exception type and the whole message are fixed here.
TEST(PetParserTest, APartAboveTheColourCountIsAnError) {
  auto skeleton = MakeSkeleton({{"tail_f3"}});
  try {
    SkeletonAnimToSlotsListsParser::ParseForPet(*skeleton, {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}});
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Colors count wrong: tail_f3 3 > 2");
  }
}

}  // namespace
}  // namespace game

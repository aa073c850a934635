/*
 * Checks the doll save records from the bottom up: category names, the colour type, then DollData
 * with its worn items, pet and settings, and DollsSave, which holds records by key. Records are
 * filled through setters or from the small item structs below, written with engine::ToJson and
 * read back with engine::FromJson. The JSON texts are compared literally, so member order,
 * spelling and numeric category keys are all pinned, and renaming or reordering a member fails
 * here. Each test builds its own objects, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/state/Category.h"
#include "app/state/ColorInHVS.h"
#include "app/state/DollData.h"
#include "engine/platform/Json.h"

namespace game {
namespace {

// Stand-ins for the parsers' item types: only what the records read.
struct TestSlot {
  // Becomes the key in the record's colorMap; a slot whose Color is null adds no entry, whatever
  // its number.
  int NumberColor = 0;
  std::shared_ptr<ColorInHVS> Color;
};
struct TestSlotData {
  int ID = 0;
  std::vector<TestSlot> SlotsList;
};

// Comparing each value with its index proves that the enumeration runs from 0 to 41 without gaps.
// Saves store categories as these numbers, so a value inserted in the middle would change what
// existing keys mean. 42 is the first number past the end and gets an empty name.
TEST(CategoryTest, ListsTheFortyTwoValuesInOrderWithTheirNames) {
  const auto& all = CategoriesList::Categories();
  ASSERT_EQ(all.size(), 42u);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<size_t>(all[i]), i);
  EXPECT_EQ(CategoryName(Category::None), "None");
  EXPECT_EQ(CategoryName(Category::hair2), "hair2");
  EXPECT_EQ(CategoryName(Category::pet), "pet");
  EXPECT_EQ(CategoryName(Category::toy), "toy");
  EXPECT_EQ(CategoryName(static_cast<Category>(42)), "");
  EXPECT_EQ(CategoryFromName("stikers"), Category::stikers);
  EXPECT_EQ(CategoryFromName("Pet"), std::nullopt);  // names are case-sensitive
}

TEST(ColorInHVSTest, ConvertsRgbWithTheStatedTieBreaks) {
  struct Case {
    engine::Color rgb;
    float h, s, v;
  };
  // Last row by hand: the largest part is 0.4 and the smallest 0.1, so V = 0.4, S = 0.3 / 0.4 =
  // 0.75 and, with green largest, H = (2 + (0.1 - 0.2) / 0.3) / 6 = 0.2777778. Grey and black have
  // no spread between their parts, so hue and saturation must come out as 0 instead of a division
  // by zero.
  const Case cases[] = {
      {{1, 0, 0}, 0.0f, 1, 1},           {{0, 1, 0}, 1.0f / 3, 1, 1},       {{0, 0, 1}, 2.0f / 3, 1, 1},
      {{1, 0, 1}, 5.0f / 6, 1, 1},       {{0, 1, 1}, 0.5f, 1, 1},           {{1, 1, 0}, 1.0f / 6, 1, 1},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},  {{0, 0, 0}, 0, 0, 0},              {{0.2f, 0.4f, 0.1f}, 0.2777778f, 0.75f, 0.4f},
  };
  for (const Case& c : cases) {
    ColorInHVS hsv(c.rgb.r, c.rgb.g, c.rgb.b, 0.3f);
    EXPECT_NEAR(hsv.H, c.h, 1e-6) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_NEAR(hsv.S, c.s, 1e-6);
    EXPECT_NEAR(hsv.V, c.v, 1e-6);
    const engine::Color back = hsv.GetColorInRGB();
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6);
    EXPECT_EQ(back.a, 1.0f);  // alpha is dropped on the way in
  }
}

TEST(ColorInHVSTest, HsvToRgbCoversTheSectorsOutsideTheUsualRange) {
  struct Case {
    float h, v, s;
    engine::Color rgb;
  };
  // Columns follow the three-number constructor, which takes value before saturation. In the last
  // row hue 0.5 times 6 starts sector 3, where red falls to 0.8 * (1 - 0.5) = 0.4 while green and
  // blue stay at 0.8. With saturation 0 the hue has no effect and the result is a grey of the
  // given value.
  const Case cases[] = {
      {1.0f, 1, 1, {1, 0, 0}},           // sector 6 is red again
      {-1.0f / 6, 1, 1, {1, 0, 1}},      // sector -1
      {2.0f, 1, 1, {0, 0, 0}},           // anything further is black
      {0.7f, 0.25f, 0, {0.25f, 0.25f, 0.25f}},
      {0.3f, 0, 1, {0, 0, 0}},
      {0.5f, 0.8f, 0.5f, {0.4f, 0.8f, 0.8f}},
  };
  for (const Case& c : cases) {
    const engine::Color rgb = ColorInHVS(c.h, c.v, c.s).GetColorInRGB();
    EXPECT_NEAR(rgb.r, c.rgb.r, 1e-6) << c.h;
    EXPECT_NEAR(rgb.g, c.rgb.g, 1e-6) << c.h;
    EXPECT_NEAR(rgb.b, c.rgb.b, 1e-6) << c.h;
  }
}

// Empty members are written too, not left out. A fresh pet has id -1 while its skeleton id is 0,
// and both must survive a round trip.
TEST(DollRecordTest, NewRecordWritesEveryMemberInDeclarationOrder) {
  const DollData doll("DollA");
  EXPECT_EQ(engine::ToJson(doll),
            R"({"id":0,"dollName":"DollA","previewPath":"","previewFilename":"",)"
            R"("dollState":{"initialized":false,"itemsDictionary":{"pairs":[]}},)"
            R"("petData":{"petId":-1,"petState":{"initialized":false,)"
            R"("petSkeletonState":{"id":0,"colorMap":{"pairs":[]}}}},)"
            R"("catogorySettings":{"pairs":[]}})");
  DollData back;
  ASSERT_TRUE(engine::FromJson(engine::ToJson(doll), back));
  EXPECT_EQ(back.DollName(), "DollA");
  EXPECT_EQ(back.PetData().PetId(), -1);
  EXPECT_EQ(back.PetData().PetState().PetSkeletonState().Id(), 0);
  EXPECT_TRUE(back.PetData().PetState().PetSkeletonState().SlotPartColors().empty());
}

TEST(DollRecordTest, WornItemsColoursAndSettingsRoundTripAsPairLists) {
  DollData doll("DollB");
  doll.SetId(7);
  // Slot 0 has no colour, so the expected colorMap holds part 1 alone.
  TestSlotData dress{12, {{1, std::make_shared<ColorInHVS>(engine::Color(1, 0.5f, 0.25f))}, {0, nullptr}}};
  doll.DollState().SetDefaultItems(std::map<Category, TestSlotData>{{Category::dress, dress}});
  doll.SetCatogorySettings(Category::animation, 3);
  const std::string json = engine::ToJson(doll);
  // Dress is stored as key 4, and the map becomes a list of Key/Value objects. SetDefaultItems
  // also turns "initialized" to true, which a new record has as false.
  EXPECT_NE(json.find(R"("dollState":{"initialized":true,"itemsDictionary":{"pairs":[{"Key":4,"Value":{"id":12,)"
                      R"("colorMap":{"pairs":[{"Key":1,"Value":{"r":1.0,"g":0.5,"b":0.25,"a":1.0}}]}}}]}})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("catogorySettings":{"pairs":[{"Key":39,"Value":3}]})"), std::string::npos) << json;

  DollData back;
  ASSERT_TRUE(engine::FromJson(json, back));
  EXPECT_EQ(back.Id(), 7);
  EXPECT_TRUE(back.DollState().Initialized());
  ASSERT_EQ(back.DollState().DollItems().count(Category::dress), 1u);
  const SkeletonSlotState& item = back.DollState().DollItems().at(Category::dress);
  EXPECT_EQ(item.Id(), 12);
  EXPECT_EQ(item.SlotPartColors().at(1), engine::Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(back.CatogorySettings().at(Category::animation), 3);
  // Writing the record again and comparing the whole text catches a loss in members that the
  // checks above don't name.
  EXPECT_EQ(engine::ToJson(back), json);
}

// Pairs are applied in list order and overwrite: key 5 is first 1 and then 3, so 3 stays.
// Inserting only absent keys would keep the 1.
TEST(DollRecordTest, LaterPairWinsForARepeatedKey) {
  SerializableDictionary<int, int> dictionary;
  ASSERT_TRUE(engine::FromJson(R"({"pairs":[{"Key":5,"Value":1},{"Key":7,"Value":2},{"Key":5,"Value":3}]})",
                               dictionary));
  EXPECT_EQ(dictionary.Dictionary(), (std::map<int, int>{{5, 3}, {7, 2}}));
}

TEST(DollRecordTest, PreviewFilenameFallsBackToTheLegacyPathsLastPart) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // A non-empty previewFilename wins; otherwise the part of previewPath after its last separator
  // is used, with slash and backslash both counting. With neither member present the name is
  // empty.
  const Case cases[] = {
      {R"({"previewFilename":"","previewPath":"/data/saves/dollPreviews/x.png"})", "x.png"},
      {R"({"previewFilename":"y.png","previewPath":"/data/saves/dollPreviews/x.png"})", "y.png"},
      {R"({"previewPath":"C:\\saves\\z.png"})", "z.png"},
      {R"({})", ""},
  };
  for (const Case& c : cases) {
    DollData doll;
    ASSERT_TRUE(engine::FromJson(c.json, doll)) << c.json;
    EXPECT_EQ(doll.PreviewFilename(), c.expected) << c.json;
  }
}

// Zero and below mean "no setting" here, so the entry is erased instead of being stored with that
// number; the hat entry shows that the others stay.
TEST(DollRecordTest, ZeroOrNegativeItemIdRemovesTheCategorySetting) {
  for (int removal : {0, -3}) {
    DollData doll;
    doll.SetCatogorySettings(Category::hair, 4);
    doll.SetCatogorySettings(Category::hat, 2);
    doll.SetCatogorySettings(Category::hair, removal);
    EXPECT_EQ(doll.CatogorySettings(), (std::map<Category, int>{{Category::hat, 2}}));
    // The comma after the 1 keeps the search from matching keys such as 10 or 12.
    EXPECT_EQ(engine::ToJson(doll).find(R"("Key":1,)"), std::string::npos);
  }
}

// Slots are applied in order, so for part 2 the blue of the second slot replaces the red of the
// first. Part 1 has no colour and is missing from the map, not black.
TEST(DollRecordTest, LaterSlotOfTheSamePartGivesThePartColour) {
  TestSlotData item{3,
                    {{2, std::make_shared<ColorInHVS>(engine::Color(1, 0, 0))},
                     {2, std::make_shared<ColorInHVS>(engine::Color(0, 0, 1))},
                     {1, nullptr}}};
  const SkeletonSlotState state(item);
  EXPECT_EQ(state.Id(), 3);
  EXPECT_EQ(state.SlotPartColors(), (std::map<int, engine::Color>{{2, engine::Color(0, 0, 1, 1)}}));
}

// Hair (key 1) goes from item 5 to item 2 while shoes (key 6) keep item 9, so the defaults are
// merged in and don't clear the map first. The items come as shared pointers here and as plain
// values in the round-trip test; SetDefaultItems must take both.
TEST(DollRecordTest, DefaultItemsReplaceOnlyTheirCategories) {
  DollState state;
  ASSERT_TRUE(engine::FromJson(R"({"itemsDictionary":{"pairs":[{"Key":1,"Value":{"id":5}},{"Key":6,"Value":{"id":9}}]}})",
                               state));
  state.SetDefaultItems(std::map<Category, std::shared_ptr<TestSlotData>>{
      {Category::hair, std::make_shared<TestSlotData>(TestSlotData{2, {}})}});
  EXPECT_TRUE(state.Initialized());
  EXPECT_EQ(state.DollItems().at(Category::hair).Id(), 2);
  EXPECT_EQ(state.DollItems().at(Category::shoes).Id(), 9);
}

TEST(DollRecordTest, PetDefaultsComeFromItsSlotData) {
  PetState pet;
  pet.SetDefaultValues(TestSlotData{0, {{1, std::make_shared<ColorInHVS>(0.0f, 1.0f, 1.0f)}}});
  EXPECT_TRUE(pet.Initialized());
  EXPECT_EQ(pet.PetSkeletonState().SlotPartColors().at(1), engine::Color(1, 0, 0, 1));
}

// Lets a save with extra members still load: the unknown object is skipped whole, and absent
// members keep the values of a new record.
TEST(DollRecordTest, UnknownMembersAreIgnoredAndMissingOnesKeepDefaults) {
  DollData doll;
  ASSERT_TRUE(engine::FromJson(R"({"id":3,"futureField":{"x":[1,2]},"dollName":"D"})", doll));
  EXPECT_EQ(doll.Id(), 3);
  EXPECT_EQ(doll.DollName(), "D");
  EXPECT_EQ(doll.PetData().PetId(), -1);
}

// Reading still succeeds when a key is out of range; just that pair is lost. Of the worn items 99
// and -4 go and 41 (toy, the last category) stays; of the settings 42 and -1 go and 39 stays.
TEST(DollRecordTest, CategoriesOutsideTheFortyTwoAreDroppedOnReading) {
  const char* json = R"({"dollState":{"initialized":true,"itemsDictionary":{"pairs":[)"
                     R"({"Key":99,"Value":{"id":1}},{"Key":41,"Value":{"id":2}},{"Key":-4,"Value":{"id":3}}]}},)"
                     R"("catogorySettings":{"pairs":[{"Key":42,"Value":1},{"Key":39,"Value":5},{"Key":-1,"Value":6}]}})";
  DollData doll;
  ASSERT_TRUE(engine::FromJson(json, doll));
  ASSERT_EQ(doll.DollState().DollItems().size(), 1u);
  EXPECT_EQ(doll.DollState().DollItems().begin()->first, Category::toy);
  EXPECT_EQ(doll.CatogorySettings(), (std::map<Category, int>{{Category::animation, 5}}));
}

// The second text fails deep inside, at a text key where a number belongs. A failed read must not
// leave a half-filled record, so the name is checked after both failures.
TEST(DollRecordTest, WrongMemberTypeFailsAndLeavesTheRecordUnchanged) {
  DollData doll("Keep");
  EXPECT_FALSE(engine::FromJson(R"({"dollName":5})", doll));
  EXPECT_FALSE(engine::FromJson(R"({"dollState":{"itemsDictionary":{"pairs":[{"Key":"x"}]}}})", doll));
  EXPECT_EQ(doll.DollName(), "Keep");
}

// The dictionary key is separate from the record's own id: the doll is filed under 2 while its
// "id" stays 0. Adding under a used key replaces the record.
TEST(DollRecordTest, SavesRootKeepsRecordsUnderTheirIds) {
  DollsSave save;
  save.AddOrUpdateDoll(2, DollData("A"));
  save.AddOrUpdateDoll(2, DollData("B"));
  const std::string json = engine::ToJson(save);
  // rfind with position 0 matches at the very start only, so this is a prefix check.
  EXPECT_EQ(json.rfind(R"({"dollDictionary":{"pairs":[{"Key":2,"Value":{"id":0,"dollName":"B",)", 0), 0u) << json;
  DollsSave back;
  ASSERT_TRUE(engine::FromJson(json, back));
  EXPECT_EQ(back.Dolls().at(2).DollName(), "B");
}

}  // namespace
}  // namespace game

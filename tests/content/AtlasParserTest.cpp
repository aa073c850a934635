/*
 * Checks how atlas sprite names become preview items: a name such as prev_hair_7 gives item 7 in
 * the hair category, and a trailing (Clone) does not disturb the number. Parse also takes the
 * categories whose items may not be removed. A malformed name makes it throw, and the
 * parameterised test compares the message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/parsers/AtlasToSpritesListsParser.h"
#include "tests/content/ParserTestSupport.h"

namespace game {
namespace {

TEST(AtlasParserTest, PreviewsAreGroupedSortedAndMarkedRemovable) {
  engine::SpriteAtlas atlas =
      contenttest::MakeAtlas({"prev_hair_7(Clone)", "prev_shoes_1", "prev_hair_2", "prev_hairr_7", "prev_None_3"});
  PreviewItemsByCategory items = AtlasToSpritesListsParser::Parse(atlas, {Category::shoes});

  // The five names fall into three groups: hair with 2 and 7, shoes with 1, and one shared group
  // with 3 and 7.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.begin()->first, Category::hair) << "categories in the order they first appear";
  const auto& hair = *items.Find(Category::hair);
  ASSERT_EQ(hair.size(), 2u);
  // The atlas lists 7 before 2, so this order comes from sorting by number.
  EXPECT_EQ(hair[0]->ID(), 2);
  EXPECT_EQ(hair[1]->ID(), 7);
  EXPECT_EQ(hair[1]->Sprite->Name(), "prev_hair_7(Clone)");
  EXPECT_TRUE(hair[0]->IsRemovable);
  EXPECT_FALSE(hair[0]->IsContest);
  EXPECT_FALSE(items.Find(Category::shoes)->front()->IsRemovable);
  // No side letters in preview names, and None is no category.
  const auto& none = *items.Find(kNoCategory);
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[0]->ID(), 3);
  EXPECT_EQ(none[1]->ID(), 7);
}

class BadPreviewTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(BadPreviewTest, Throws) {
  // The first name is well formed, so one bad name is enough to fail the parse.
  engine::SpriteAtlas atlas = contenttest::MakeAtlas({"prev_hair_1", GetParam().first});
  try {
    AtlasToSpritesListsParser::Parse(atlas, {});
    FAIL() << GetParam().first;
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().second);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, BadPreviewTest,
                         ::testing::Values(std::pair<std::string, std::string>{"icon_hair_7", "It is no prev"},
                                           std::pair<std::string, std::string>{"prev_hair", "It is no prev"},
                                           std::pair<std::string, std::string>{"prev_hair_7_x", "It is no prev"},
                                           std::pair<std::string, std::string>{
                                               "prev_hair_x", "Error in try parse to int x prev_hair_x"}));

}  // namespace
}  // namespace game

/*
 * Small JSON texts are read into the settings records, and the tests check either the fields or
 * the answer of a lookup made on them. The lookups share a first-match rule: when a category or an
 * edition is listed twice, the earlier entry decides. Each test fills its own records, so the
 * tests can run in any order.
 */
#include "app/settings/DressUpSettingsAssets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ColorsForItems, SwatchesComeFromTheFirstListOfTheCategoryAndNeverForEyesOrMouths) {
  ColorsForItems colours;
  // Category 5 appears twice on purpose, with index 2 in its first list and index 9 only in its
  // second.
  ASSERT_TRUE(engine::FromJson(R"({"itemColorsList": [
      {"category": 5, "indexWithHvsColors": [{"index": 2, "colors": [{"r":1,"g":0,"b":0,"a":1}, {"r":0,"g":0,"b":1,"a":1}]}]},
      {"category": 5, "indexWithHvsColors": [{"index": 9, "colors": [{"r":0,"g":1,"b":0,"a":1}]}]},
      {"category": 3, "indexWithHvsColors": [{"index": 1, "colors": [{"r":0,"g":1,"b":0,"a":1}]}]}]})",
                               colours));
  const Category dress = static_cast<Category>(5);
  const auto swatches = colours.GetPreviewColorsItem(dress, 2);
  // Stops the test here if the lookup is empty, since the lines below dereference the result.
  ASSERT_TRUE(swatches);
  ASSERT_EQ(swatches->size(), 2u);
  // The colours are built from red, green, blue and alpha but compared by H, V and S, so a
  // difference in alpha alone would go unnoticed.
  auto same = [](const ColorInHVS& a, const ColorInHVS& b) { return a.H == b.H && a.V == b.V && a.S == b.S; };
  EXPECT_TRUE(same((*swatches)[0], ColorInHVS(1, 0, 0, 1)));
  EXPECT_TRUE(same((*swatches)[1], ColorInHVS(0, 0, 1, 1)));
  // Guards the two checks above: a conversion that turned every colour into the same value would
  // pass them.
  EXPECT_FALSE(same((*swatches)[0], (*swatches)[1]));
  EXPECT_FALSE(colours.GetPreviewColorsItem(dress, 9));  // only the first list of a category counts
  // Index 7 is in neither list of the category.
  EXPECT_FALSE(colours.GetPreviewColorsItem(dress, 7));
  EXPECT_FALSE(colours.GetPreviewColorsItem(Category::eye, 1));  // listed, and still none
  EXPECT_FALSE(colours.GetPreviewColorsItem(Category::mouth, 1));
  // Hair is number 1, which has no entry in this JSON.
  EXPECT_FALSE(colours.GetPreviewColorsItem(Category::hair, 1));
}

TEST(SettingsAssets, TheDollBundlesRecordsReadWithTheirFieldNames) {
  UnderwearTakeOffCategories underwear;
  ASSERT_TRUE(engine::FromJson(R"({"type":"UnderwearTakeOffCategories","Bra":{"categoryWithout":[5,7]},
                                   "UnderPants":{"categoryWithout":[8]}})",
                               underwear));
  // The order of the list is kept: 5 stays first and 7 becomes top.
  EXPECT_EQ(underwear.Bra.categoryWithout, (std::vector<Category>{static_cast<Category>(5), Category::top}));
  EXPECT_EQ(underwear.UnderPants.categoryWithout, (std::vector<Category>{Category::skirt}));

  DollItemCategories menu;
  ASSERT_TRUE(engine::FromJson(R"({"categories":[{"DefaultBtnSprite":"hair","ChoosenBtnSprite":"hair_chosen",
      "category":1,"categoryString":"hair","isZoomed":true,"isNotRemovable":false,"onWhichScreen":2}]})",
                               menu));
  // The size is asserted before the first element is used, so a failed read ends the test instead
  // of indexing an empty list.
  ASSERT_EQ(menu.categories.size(), 1u);
  EXPECT_EQ(menu.categories[0].category, Category::hair);
  EXPECT_TRUE(menu.categories[0].isZoomed);
  EXPECT_EQ(menu.categories[0].onWhichScreen, 2);
  EXPECT_EQ(menu.categories[0].ChoosenBtnSprite, "hair_chosen");

  ConflictingCategoryList conflicts;
  EXPECT_TRUE(conflicts.conflictsList.empty());  // empty at creation
  ASSERT_TRUE(engine::FromJson(R"({"conflictsList":[{"category":22,"conflictWith":[7,8,10]}]})", conflicts));
  EXPECT_EQ(conflicts.conflictsList[0].category, Category::jumpsuit);
  EXPECT_EQ(conflicts.conflictsList[0].conflictWith.size(), 3u);

  // A member of the wrong type is an error and leaves the record as it was.
  CategoryForPlayAnimation happy;
  // A value is put in first, so the check after the failed read can tell an untouched list from
  // one that was cleared.
  happy.categoriesForHappyAnim = {Category::hair};
  EXPECT_FALSE(engine::FromJson(R"({"categoriesForHappyAnim":"hair"})", happy));
  EXPECT_EQ(happy.categoriesForHappyAnim, (std::vector<Category>{Category::hair}));
}

TEST(AppsFlyerSettings, KeysAreFoundByEditionAndAMissingEditionHasNone) {
  // Edition 2 is listed twice with different keys, so the key returned shows which entry was
  // taken.
  AppsFlyerSettings settings;
  ASSERT_TRUE(engine::FromJson(R"({"appKeys":[{"Application":2,"DevKey":"k2","KeyIos":"i2"},
                                              {"Application":2,"DevKey":"later","KeyIos":""},
                                              {"Application":5,"DevKey":"k5","KeyIos":"i5"}]})",
                               settings));
  const auto glimmer = settings.GetSettings(ApplicationName::Glimmer);
  ASSERT_TRUE(glimmer);
  EXPECT_EQ(glimmer->DevKey, "k2");  // the first match
  // An edition that matches neither 2 nor 5 gives an empty result, not the keys of another
  // edition.
  EXPECT_FALSE(settings.GetSettings(ApplicationName::Pomeli));
}

// Follows the nesting down: category 1 holds one item record, with index 4 and the premium flag
// set.
TEST(PremiumItems, ReadsItemsPerCategory) {
  PremiumItems premium;
  ASSERT_TRUE(engine::FromJson(R"({"itemsInCategories":[{"category":1,"itemIsPremiums":[{"index":4,"isPremium":true}]}]})",
                               premium));
  ASSERT_EQ(premium.itemsInCategories.size(), 1u);
  EXPECT_TRUE(premium.itemsInCategories[0].itemIsPremiums[0].isPremium);
  EXPECT_EQ(premium.itemsInCategories[0].itemIsPremiums[0].index, 4);
}

}  // namespace
}  // namespace game

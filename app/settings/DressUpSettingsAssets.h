#pragma once
// The designer-tuned settings records that name content categories or editions: the dress-up
// assets that come with each doll's bundle (item colours, the category menu, conflicts, underwear,
// happy-animation categories, premium items) and the attribution keys per edition. Read from the
// bundles' settings assets as plain records; the defaults are those of a freshly made asset.

#include <optional>
#include <string>
#include <vector>

#include "app/root/ApplicationName.h"
#include "app/state/Category.h"
#include "app/state/ColorInHVS.h"
#include "engine/platform/Json.h"

namespace game {

/// An RGBA colour as the settings store it ({r, g, b, a}, each 0..1).
struct SettingsColor {
  ENGINE_JSON_FIELDS(r, g, b, a)
  float r = 0, g = 0, b = 0, a = 1;
};

struct IndexWithHVSColor {
  ENGINE_JSON_FIELDS(index, colors)
  int index = 0;  ///< item id
  std::vector<SettingsColor> colors;
};

struct IndexWithHVSColorListByCategories {
  ENGINE_JSON_FIELDS(category, indexWithHvsColors)
  Category category = Category::None;
  std::vector<IndexWithHVSColor> indexWithHvsColors;
};

/// Default colours of the items' colour parts (handed to the skeleton parser for the swatches).
struct ColorsForItems {
  ENGINE_JSON_FIELDS(itemColorsList)
  std::vector<IndexWithHVSColorListByCategories> itemColorsList;

  /// The colours of item `id` of `category` as ColorInHVS; none for eyes and mouths (whatever the
  /// asset lists), and none when the category or the id has no entry.
  std::optional<std::vector<ColorInHVS>> GetPreviewColorsItem(Category category, int id) const;
};

/// The categories whose items make the doll play her happy-up or happy animation.
struct CategoryForPlayAnimation {
  ENGINE_JSON_FIELDS(categoriesForHappyUpAnim, categoriesForHappyAnim)
  std::vector<Category> categoriesForHappyUpAnim;
  std::vector<Category> categoriesForHappyAnim;
};

/// One button of the dress-up category menu. The sprites are named; the screen takes them from the
/// doll's atlas.
struct CategoryWithButtons {
  ENGINE_JSON_FIELDS(DefaultBtnSprite, ChoosenBtnSprite, category, categoryString, isZoomed, isNotRemovable,
                     onWhichScreen)
  std::string DefaultBtnSprite;
  std::string ChoosenBtnSprite;
  Category category = Category::None;
  std::string categoryString;
  bool isZoomed = false;
  bool isNotRemovable = false;
  int onWhichScreen = 0;
};

/// The dress-up category menu, in order.
struct DollItemCategories {
  ENGINE_JSON_FIELDS(categories)
  std::vector<CategoryWithButtons> categories;
};

/// One underwear piece: the categories that, worn, take it off.
struct Underwear {
  ENGINE_JSON_FIELDS(categoryWithout)
  std::vector<Category> categoryWithout;
};
struct Bra : Underwear {};
struct UnderPants : Underwear {};

struct UnderwearTakeOffCategories {
  ENGINE_JSON_FIELDS(Bra, UnderPants)
  game::Bra Bra;
  game::UnderPants UnderPants;
};

struct ConflictingCategory {
  ENGINE_JSON_FIELDS(category, conflictWith)
  Category category = Category::None;
  /// Putting on an item of `category` takes off the items of these categories.
  std::vector<Category> conflictWith;
};

struct ConflictingCategoryList {
  ENGINE_JSON_FIELDS(conflictsList)
  std::vector<ConflictingCategory> conflictsList;
};

struct ItemIsPremium {
  ENGINE_JSON_FIELDS(index, isPremium)
  int index = 0;
  bool isPremium = false;
};

struct ItemsInCategory {
  ENGINE_JSON_FIELDS(category, itemIsPremiums)
  Category category = Category::None;
  std::vector<ItemIsPremium> itemIsPremiums;
};

/// Items handed out as rewards while still locked.
struct PremiumItems {
  ENGINE_JSON_FIELDS(itemsInCategories)
  std::vector<ItemsInCategory> itemsInCategories;
};

/// The attribution service's keys of one edition. The keys are content of the build's settings, never
/// written into the code.
struct AppKeyElement {
  ENGINE_JSON_FIELDS(Application, DevKey, KeyIos)
  ApplicationName Application = ApplicationName::Pomeli;
  std::string DevKey;
  std::string KeyIos;
};

struct AppsFlyerSettings {
  ENGINE_JSON_FIELDS(appKeys)
  std::vector<AppKeyElement> appKeys;

  /// The first element of this edition; none when no element matches.
  std::optional<AppKeyElement> GetSettings(ApplicationName application) const;
};

}  // namespace game

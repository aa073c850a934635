// The settings and templates of a doll's bundles: item colours, conflicting categories, underwear,
// the category menu, and the template objects the screens instantiate.
#include <algorithm>
#include <map>
#include <set>

#include "engine/skeleton/SkeletonAnimation.h"
#include "menu/DollInMainMenu.h"
#include "menu/PointerClickHandler.h"
#include "tools/contentgen/CareContent.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/Templates.h"

namespace contentgen {

using engine::Json;

namespace {

Json ColourJson(engine::Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// The settings store categories as the numbers CategoryValue gives, not as names; the order of the
// names is kept.
Json Categories(std::initializer_list<std::string_view> names) {
  Json list = Json::array();
  for (auto n : names) list.push_back(CategoryValue(n));
  return list;
}

/// Putting on an item of the first category takes off the items of the others.
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& Conflicts() {
  // Both directions are written out and nothing derives the reverse: dress names top, and top
  // names dress. A new pair that should work from either side needs an entry in both rows. The
  // names are views of string literals, which live as long as the program.
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> kConflicts = {
      {"dress", {"top", "skirt", "shorts", "pants", "jumpsuit", "mermaid", "negligee"}},
      {"jumpsuit", {"dress", "top", "skirt", "shorts", "pants", "mermaid", "negligee"}},
      {"negligee", {"dress", "top", "jumpsuit", "skirt", "shorts", "pants"}},
      {"top", {"dress", "jumpsuit", "negligee"}},
      {"skirt", {"dress", "jumpsuit", "pants", "shorts", "mermaid", "negligee"}},
      {"shorts", {"dress", "jumpsuit", "pants", "skirt", "mermaid", "negligee"}},
      {"pants", {"dress", "jumpsuit", "skirt", "shorts", "mermaid", "negligee"}},
      {"mermaid", {"dress", "jumpsuit", "skirt", "shorts", "pants", "socks", "shoes"}},
      {"socks", {"mermaid"}},
      {"shoes", {"mermaid"}},
      {"hat", {"helmet", "crown", "veil"}},
      {"helmet", {"hat", "crown", "veil", "hairband", "animalears", "hair2"}},
      {"crown", {"hat", "helmet"}},
      {"veil", {"hat", "helmet"}},
      {"bag", {"bouquet"}},
      {"bouquet", {"bag"}},
  };
  return kConflicts;
}

/// Dress-up menu order and the page each category shows on: face and hair, clothes, accessories.
struct MenuEntry {
  std::string_view category;
  int page;
  // Set for the entries of the first group except the veil; clothes and accessories have it false.
  bool zoomed;
  // True for hair, eye and mouth, the same three categories that DollLook::worn has to fill at
  // least.
  bool notRemovable;
};
const std::vector<MenuEntry>& Menu() {
  static const std::vector<MenuEntry> kMenu = {
      {"hair", 0, true, true},        {"hair2", 0, true, false},     {"eye", 0, true, true},
      {"mouth", 0, true, true},       {"glasses", 0, true, false},   {"earrings", 0, true, false},
      {"stikers", 0, true, false},    {"hairband", 0, true, false},  {"hat", 0, true, false},
      {"crown", 0, true, false},      {"helmet", 0, true, false},    {"veil", 0, false, false},
      {"animalears", 0, true, false}, {"elvenears", 0, true, false}, {"dress", 1, false, false},
      {"top", 1, false, false},       {"skirt", 1, false, false},    {"shorts", 1, false, false},
      {"pants", 1, false, false},     {"jumpsuit", 1, false, false}, {"negligee", 1, false, false},
      {"mermaid", 1, false, false},   {"bust", 1, false, false},     {"bib", 1, false, false},
      {"socks", 1, false, false},     {"shoes", 1, false, false},    {"gloves", 1, false, false},
      {"neckl", 2, false, false},     {"jewelry", 2, false, false},  {"bracelet", 2, false, false},
      {"bag", 2, false, false},       {"bouquet", 2, false, false},  {"toy", 2, false, false},
      {"wings", 2, false, false},     {"tail", 2, false, false},     {"tailband", 2, false, false},
      {"tattoo", 2, false, false},    {"icicle", 2, false, false},   {"glow", 2, false, false},
  };
  return kMenu;
}

}  // namespace

// Writes five settings objects from the item list and the fixed tables above. Each is named by the
// doll's name plus a suffix, and Build lists the same names among the dependencies of DollDressUp,
// so a suffix changed here has to change there too.
void DollBuilder::AddDressUpSettings(BundleContent& bundle) const {
  const std::string& n = look_.name;

  // Grouped by category number. The map iterates in key order, so the categories come out sorted
  // whatever the order of items_, while the items inside one category keep the order they have
  // there.
  std::map<int, Json> byCategory;
  for (const auto& item : items_) {
    // Eyes and mouths never take part colours.
    if (item.partColours.empty() || item.category == "eye" || item.category == "mouth") continue;
    Json colours = Json::array();
    for (auto c : item.partColours) colours.push_back(ColourJson(c));
    Json& list = byCategory[CategoryValue(item.category)];
    // The first item of a category finds a null value just made by operator[]; it becomes an array
    // before anything is pushed.
    if (list.is_null()) list = Json::array();
    list.push_back({{"index", item.id}, {"colors", colours}});
  }
  Json colourList = Json::array();
  for (auto& [category, list] : byCategory) colourList.push_back({{"category", category}, {"indexWithHvsColors", list}});
  bundle.AddSettings(n + "ColorsForItems", {{"type", "ColorsForItems"}, {"itemColorsList", colourList}}, "ColorsForItems");

  // The conflict table is written whole, whether or not this doll has items in the categories it
  // names.
  Json conflicts = Json::array();
  for (const auto& [category, with] : Conflicts()) {
    Json list = Json::array();
    for (auto w : with) list.push_back(CategoryValue(w));
    conflicts.push_back({{"category", CategoryValue(category)}, {"conflictWith", list}});
  }
  bundle.AddSettings(n + "ConflictingCategoryList", {{"type", "ConflictingCategoryList"}, {"conflictsList", conflicts}},
                     "ConflictingCategoryList");

  // Dress, jumpsuit and negligee stand in both lists because they cover the upper and the lower
  // body. A top or bust counts for the bra alone; a skirt, shorts, pants or mermaid for the
  // underpants alone.
  bundle.AddSettings(n + "UnderwearTakeOffCategories",
                     {{"type", "UnderwearTakeOffCategories"},
                      {"Bra", {{"categoryWithout", Categories({"dress", "top", "jumpsuit", "negligee", "bust"})}}},
                      {"UnderPants", {{"categoryWithout", Categories({"dress", "skirt", "shorts", "pants", "jumpsuit", "negligee", "mermaid"})}}}},
                     "UnderwearTakeOffCategories");

  // The categories with at least one item. The menu leaves the others out, so no button opens an
  // empty row.
  std::set<std::string> present;
  for (const auto& item : items_) present.insert(item.category);
  Json menu = Json::array();
  // The screen's row holds three category buttons: the menu fills its pages three at a time, in order.
  int placed = 0;
  for (const auto& e : Menu()) {
    std::string name(e.category);
    if (!present.count(name)) continue;
    // Counts placed entries only, since absent ones have already left the loop. If hair2 is
    // missing but hair, eye, mouth and glasses are present, the first three get 0, 1 and 2 and
    // land on page 0, and glasses gets 3 and lands on page 1.
    const int page = placed++ / 3;
    // The button sprites are looked up by the category's name when the screen is set up.
    menu.push_back({{"DefaultBtnSprite", ""}, {"ChoosenBtnSprite", ""}, {"category", CategoryValue(e.category)},
                    {"categoryString", name}, {"isZoomed", e.zoomed}, {"isNotRemovable", e.notRemovable}, {"onWhichScreen", page}});
  }
  bundle.AddSettings(n + "DollItemCategories", {{"type", "DollItemCategories"}, {"categories", menu}}, "DollItemCategories");

  // The two lists share no category, so an item belongs to one animation at most; a category in
  // neither list, such as socks, is tied to none here.
  bundle.AddSettings(n + "CategoryForPlayAnimation",
                     {{"type", "CategoryForPlayAnimation"},
                      {"categoriesForHappyUpAnim", Categories({"crown", "wings", "dress", "glow"})},
                      {"categoriesForHappyAnim", Categories({"hair", "shoes", "hat", "bag", "toy", "bouquet"})}},
                     "CategoryForPlayAnimation");
}

// Fills the three bundles one after another. Each gets its own skeleton under the same name, so
// the bundle passed along decides which set of items a template shows. In each one the skeleton
// goes in first, the template then refers to it by name, and FinishTemplate comes last, once the
// components are on the object.
DollBundles DollBuilder::Build() const {
  const std::string& n = look_.name;
  // The order follows the members of DollBundles: main menu, care, dress-up. Swapping two would
  // put one screen's content into a bundle named for another.
  DollBundles out{BundleContent(n + "mainmenu"), BundleContent(n + "skinningcare"), BundleContent(n + "dressup")};
  // Every screen's doll is touched through the same box around her.
  auto dollTemplate = [&n](BundleContent& bundle, const std::string& name) -> engine::GameObject& {
    engine::GameObject& root = SkeletonTemplate(bundle, name, n + "_skeleton", "idle");
    AddBoxCollider(root, {180, 640}, {0, 320});
    return root;
  };

  AddSkeleton(Dressing::Everything, out.dressUp);
  AddPreviews(out.dressUp);
  AddDressUpSettings(out.dressUp);
  Json backgrounds = Json::array();
  for (const auto& b : look_.photoBackgrounds) backgrounds.push_back(b);
  // These are names, not objects. Those ending in a settings suffix must match the names used in
  // AddDressUpSettings letter for letter.
  Json dependencies = {{"backGroundName", look_.dressUpBackground},
                       {"particleSystemForBackgroundName", look_.dressUpParticle},
                       {"backGrounds", backgrounds},
                       {"preview", n + "Preview"},
                       {"categoryForPlayAnimation", n + "CategoryForPlayAnimation"},
                       {"colorsForItems", n + "ColorsForItems"},
                       {"conflictingList", n + "ConflictingCategoryList"},
                       {"dollItemCategories", n + "DollItemCategories"},
                       {"takeOffCategories", n + "UnderwearTakeOffCategories"}};
  // This screen's component is handed over as Json, while the main menu template gets its
  // components on the object itself and passes an empty array.
  FinishTemplate(out.dressUp, dollTemplate(out.dressUp, n + "DressUp"),
                 Json::array({GameComponent("DollDressUp", {{"dependencies", dependencies},
                                                            {"isHaveUnderPants", true},
                                                            {"isHaveBra", true},
                                                            {"isHaveTouchAnimation", true},
                                                            {"_zoomedSize", {140, 200}},
                                                            {"_zoomedOffset", {0, 500}}})}));

  AddSkeleton(Dressing::WornOnly, out.mainMenu);
  // The carousel doll's own components ride in the template itself: the loader takes the doll straight
  // from it. Her name in every language comes from the "key.dollname_<doll>" translations.
  engine::GameObject& mainMenuDoll = dollTemplate(out.mainMenu, n + "MainMenu");
  auto& carouselDoll = mainMenuDoll.AddComponent<game::DollInMainMenu>();
  carouselDoll.SetUniqueName(n);
  // Both components sit on the same object, so the link can be made as soon as the template root
  // exists.
  carouselDoll.skeletonAnimation = mainMenuDoll.GetComponent<engine::SkeletonAnimation>();
  mainMenuDoll.AddComponent<game::PointerClickHandlerWithDoll>();
  FinishTemplate(out.mainMenu, mainMenuDoll, Json::array());

  AddSkeleton(Dressing::Care, out.care);
  engine::GameObject& careDoll = dollTemplate(out.care, n + "SkinningCare");
  AddCareDollParts(out.care, look_, careDoll);
  FinishTemplate(out.care, careDoll, Json::array());
  return out;
}

}  // namespace contentgen

/*
 * Checks how the dress-up menu is assembled from the doll's category buttons. Each table row gives
 * the doll's categories with their pages and an optional disabled list, then the expected menu and
 * page count. Small helpers turn plain pairs into menu entries and back, so that rows can be
 * compared directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "dressup/screen/DressUpController.h"

namespace game {
namespace {

// Fills in the category, its name and its page; other fields keep their defaults.
std::vector<CategoryWithButtons> Entries(std::vector<std::pair<Category, int>> pages) {
  std::vector<CategoryWithButtons> out;
  for (auto [category, page] : pages) {
    CategoryWithButtons e;
    e.category = category;
    e.categoryString = std::string(CategoryName(category));
    e.onWhichScreen = page;
    out.push_back(e);
  }
  return out;
}

// Reduces a menu to category and page in menu order, so a comparison also checks the order of the
// entries.
std::vector<std::pair<Category, int>> Pages(const std::vector<CategoryWithButtons>& menu) {
  std::vector<std::pair<Category, int>> out;
  for (const auto& e : menu) out.emplace_back(e.category, e.onWhichScreen);
  return out;
}

using C = Category;

// The pet page takes number 0 and pushes the doll's pages up by one; without pets they keep their
// numbers. Disabling dress empties its page, so shoes move from 3 to 2. Disabling eye leaves hair
// on page 1, so nothing moves.
TEST(DressUpMenuTest, PagesPutThePetPageFirstTheAnimationPageLastAndDropOnlyWhollyDisabledPages) {
  const auto doll = Entries({{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}});
  struct Case {
    const char* what;
    std::vector<std::pair<Category, int>> dollPages;
    std::optional<std::vector<Category>> disabled;
    std::vector<std::pair<Category, int>> menu;
    int pageCount;
  };
  const std::vector<Case> cases = {
      {"no disabled list",
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}},
       std::nullopt,
       {{C::pet, 0}, {C::hair, 1}, {C::eye, 1}, {C::dress, 2}, {C::shoes, 3}, {C::animation, 4}},
       5},
      {"an empty list changes nothing",
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}},
       std::vector<Category>{},
       {{C::pet, 0}, {C::hair, 1}, {C::eye, 1}, {C::dress, 2}, {C::shoes, 3}, {C::animation, 4}},
       5},
      {"a wholly disabled page goes",
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}},
       std::vector<Category>{C::dress},
       {{C::pet, 0}, {C::hair, 1}, {C::eye, 1}, {C::shoes, 2}, {C::animation, 3}},
       4},
      {"a shared page keeps its number",
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}},
       std::vector<Category>{C::eye},
       {{C::pet, 0}, {C::hair, 1}, {C::dress, 2}, {C::shoes, 3}, {C::animation, 4}},
       5},
      {"no pets",
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}},
       std::vector<Category>{C::pet},
       {{C::hair, 0}, {C::eye, 0}, {C::dress, 1}, {C::shoes, 2}, {C::animation, 3}},
       4},
      {"a designer gap counts pages, not the highest page",
       {{C::hair, 0}, {C::dress, 2}},
       std::nullopt,
       {{C::pet, 0}, {C::hair, 1}, {C::dress, 3}, {C::animation, 4}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto menu = DressUpController::BuildMenu(Entries(c.dollPages), c.disabled);
    EXPECT_EQ(Pages(menu), c.menu);
    // Counts distinct page numbers. In the gap row the menu uses 0, 1, 3 and 4, which is four
    // pages, although the highest number plus one would be five.
    EXPECT_EQ(DressUpController::CountPages(menu), c.pageCount);
  }
  // The doll's own entries are copied, never changed.
  DressUpController::BuildMenu(doll, std::nullopt);
  EXPECT_EQ(doll[0].onWhichScreen, 0);
}

}  // namespace
}  // namespace game

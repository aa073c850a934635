/*
 * Translates between category values and content names through one table indexed by the
 * enumeration's integer value.
 */
#include "app/state/Category.h"

namespace game {
namespace {

// Order must follow the enumeration: index 4 is "dress" because Category::dress is 4. A name left
// out would shift the later ones and leave the last entry empty.
constexpr std::array<std::string_view, CategoriesList::kCount> kNames = {
    "None",     "hair",      "hair2",   "eye",      "dress",    "socks",   "shoes",      "top",
    "skirt",    "shorts",    "pants",   "glasses",  "hairband", "animalears", "tail",    "mermaid",
    "hat",      "helmet",    "jewelry", "mouth",    "elvenears", "wings",  "jumpsuit",   "crown",
    "bouquet",  "veil",      "gloves",  "bag",      "bracelet", "earrings", "negligee",  "tattoo",
    "tailband", "bust",      "glow",    "neckl",    "stikers",  "icicle",  "pet",        "animation",
    "bib",      "toy"};

}  // namespace

const std::array<Category, CategoriesList::kCount>& CategoriesList::Categories() {
  static const std::array<Category, kCount> categories = [] {
    std::array<Category, kCount> all{};
    for (size_t i = 0; i < kCount; ++i) all[i] = static_cast<Category>(i);
    return all;
  }();
  return categories;
}

std::string_view CategoryName(Category category) {
  // Checked before indexing, since a stored -1 would turn into a huge size_t.
  if (!IsKnownCategory(category)) return {};
  return kNames[static_cast<size_t>(category)];
}

std::optional<Category> CategoryFromName(std::string_view name) {
  // Index 0 takes part, so "None" gives Category::None, while an unknown name gives nullopt.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Category>(i);
  }
  return std::nullopt;
}

}  // namespace game

#pragma once
// The dress-up categories. Their lower-case names are part of the content contract (skeleton slot names,
// preview sprite names, stored item keys), and in stored doll records a category is its integer value.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// Dress-up category; the value names are compared case-sensitively with content names.
enum class Category : int32_t {
  None = 0,
  hair = 1,
  hair2 = 2,
  eye = 3,
  dress = 4,
  socks = 5,
  shoes = 6,
  top = 7,
  skirt = 8,
  shorts = 9,
  pants = 10,
  glasses = 11,
  hairband = 12,
  animalears = 13,
  tail = 14,
  mermaid = 15,
  hat = 16,
  helmet = 17,
  jewelry = 18,
  mouth = 19,
  elvenears = 20,
  wings = 21,
  jumpsuit = 22,
  crown = 23,
  bouquet = 24,
  veil = 25,
  gloves = 26,
  bag = 27,
  bracelet = 28,
  earrings = 29,
  negligee = 30,
  tattoo = 31,
  tailband = 32,
  bust = 33,
  glow = 34,
  neckl = 35,
  stikers = 36,
  icicle = 37,
  pet = 38,
  animation = 39,
  bib = 40,
  toy = 41,
};

/// Every category value in ascending order; its length (42) also stands for "no category" in the parsers.
class CategoriesList {
 public:
  static constexpr size_t kCount = 42;
  static const std::array<Category, kCount>& Categories();
};

/// The enumeration name of a category ("pet", "hair2", "None"); empty for a value outside the enumeration.
std::string_view CategoryName(Category category);
/// The category with exactly this name (case-sensitive), or nullopt.
std::optional<Category> CategoryFromName(std::string_view name);
/// True for the 42 values of the enumeration; records from outside may hold any integer.
constexpr bool IsKnownCategory(Category category) {
  const auto value = static_cast<int32_t>(category);
  return value >= 0 && value < static_cast<int32_t>(CategoriesList::kCount);
}

}  // namespace game

#pragma once
// The dress-up categories by value, as item keys, slot names and configs spell them.

#include <array>
#include <string_view>

namespace contentgen {

inline constexpr std::array<std::string_view, 42> kCategoryNames = {
    "None",     "hair",      "hair2",  "eye",     "dress",    "socks",   "shoes",     "top",   "skirt",
    "shorts",   "pants",     "glasses", "hairband", "animalears", "tail", "mermaid",   "hat",   "helmet",
    "jewelry",  "mouth",     "elvenears", "wings", "jumpsuit", "crown",   "bouquet",   "veil",  "gloves",
    "bag",      "bracelet",  "earrings", "negligee", "tattoo", "tailband", "bust",     "glow",  "neckl",
    "stikers",  "icicle",    "pet",    "animation", "bib",    "toy"};

/// The value of a category name; -1 for a name that is not one.
inline int CategoryValue(std::string_view name) {
  for (size_t i = 0; i < kCategoryNames.size(); ++i)
    if (kCategoryNames[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace contentgen

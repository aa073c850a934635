/*
 * Turns the care enumerations into their content names and checks stored tool numbers. Names are
 * looked up by position, so each table must follow its enumeration's order. A value outside a
 * table gives an empty name, while an unknown care type falls back to "Skin".
 */
#include "care/CareTypes.h"

#include <array>

namespace game {
namespace {

// Tool 5 reads the sixth entry, "brush". One name too many does not compile, but one too few
// leaves a null pointer at the end.
constexpr std::array<const char*, kToolCount> kToolNames = {
    "cotton",   "cream",      "patches",      "cucumber",       "tweezers",      "brush",
    "shower",   "toothbrush", "toothpick",    "teethfreshener", "teethwhitener", "handcream",
    "nailsoil", "nailsfile",  "nailscutters", "polish"};

// The size is written by hand: a sprite added to the enumeration but not here gets an empty name.
constexpr std::array<const char*, 30> kSpriteNames = {
    "cotton",       "cotton_active", "cream",          "cream_active",    "cream_drop",
    "cream_lid",    "miska_maska",   "cucumber",       "cucumber_active", "patch",
    "patch_active", "tweazers",      "tweazer_active", "shower",          "tooth",
    "toothbrush",   "toothpick",     "teethfreshener", "spray",           "teethwhitener",
    "ray",          "toothpaste",    "paste",          "bubble",          "food",
    "oil",          "oil_active",    "oil_drop",       "oil_lid",         "nailsfile"};

constexpr std::array<const char*, 14> kBadNames = {
    "Acne",        "Dirt",     "EyebrowHair", "BadCircle", "Mask",    "Caries",     "YellowTooth",
    "FoodInTooth", "BadSmell", "Rash",        "NailPus",   "Scratch", "BrokenNail", "Nail"};

}  // namespace

const char* CareTypeName(CareType type) {
  switch (type) {
    case CareType::Skin:
      return "Skin";
    case CareType::Teeth:
      return "Teeth";
    case CareType::Nails:
      return "Nails";
  }
  return "Skin";
}

const char* ToolName(Tool tool) {
  // A negative value turns into a huge index and fails the bound check.
  const auto i = static_cast<size_t>(tool);
  return i < kToolNames.size() ? kToolNames[i] : "";
}

std::optional<Tool> ToolFromValue(int64_t value) {
  // The range is checked at full width, before narrowing: 4294967296 cut to 32 bits would pass as
  // 0, cotton.
  if (value < 0 || value >= kToolCount) return std::nullopt;
  return static_cast<Tool>(value);
}

const char* SpriteName(ChangeableSalonKitSprite sprite) {
  const auto i = static_cast<size_t>(sprite);
  return i < kSpriteNames.size() ? kSpriteNames[i] : "";
}

const char* BadTypeName(BadType type) {
  const auto i = static_cast<size_t>(type);
  return i < kBadNames.size() ? kBadNames[i] : "";
}

// A kind added later falls to the default and is not fought again until it is listed here.
bool IsFightSecondTime(BadType type) {
  switch (type) {
    case BadType::EyebrowHair:
    case BadType::Mask:
    case BadType::BadSmell:
    case BadType::Nail:
      return true;
    default:
      return false;
  }
}

bool IsFightOnEndDrag(BadType type) {
  return type == BadType::BadCircle;
}

}  // namespace game

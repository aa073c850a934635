#pragma once
// The records of "UnlockedItems.json": the current form with item keys and the older one with pet ids.

#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace game {

class UnlockedItems {
 public:
  ENGINE_JSON_FIELDS(unlockedIds)
  std::vector<std::string> unlockedIds;
};

/// The file as older versions wrote it: unlocked pet ids.
class UnlockedItemsLegacy {
 public:
  ENGINE_JSON_FIELDS(unlockedItems)
  std::vector<int> unlockedItems;
};

}  // namespace game

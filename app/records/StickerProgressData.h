#pragma once
// Progress of the sticker doll sets as the preference store keeps it.

#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace game {

/// One set's progress: stars earned, the player's doll (Base64 of its state) and whether it is collected.
class StickerProgressData {
 public:
  ENGINE_JSON_FIELDS(setName, stars, dollStateB64, getted)
  std::string setName;
  int stars = 0;
  std::string dollStateB64;
  bool getted = false;
};

/// The stored list of every set's progress.
class StickerProgressDataContainer {
 public:
  ENGINE_JSON_FIELDS(data)
  std::vector<StickerProgressData> data;
};

}  // namespace game

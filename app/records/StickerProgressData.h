#pragma once
// Progress of the sticker doll sets as the preference store keeps it.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/state/DollData.h"
#include "engine/platform/Json.h"

namespace game {

/// One set's progress: stars earned, the player's doll (Base64 of its state) and whether it is collected.
class StickerProgressData {
 public:
  /// Stars from which a set's sticker can be handed over.
  static constexpr int STARS_TO_GET = 4;

  ENGINE_JSON_FIELDS(setName, stars, dollStateB64, getted)
  std::string setName;
  int stars = 0;
  std::string dollStateB64;
  bool getted = false;

  /// The player's outfit for the set; kept out of the stored form (rebuilt from dollStateB64).
  std::shared_ptr<::game::DollData> DollData;
  /// Stars of the latest look comparison on the set; not stored.
  int NewDressStars = 0;

  bool ReadyToGet() const { return !getted && stars >= STARS_TO_GET; }
  void SyncMaxStars() { stars = std::max(stars, NewDressStars); }
  void MarkAsGetted() {
    if (ReadyToGet()) getted = true;
  }
};

/// The stored list of every set's progress.
class StickerProgressDataContainer {
 public:
  ENGINE_JSON_FIELDS(data)
  std::vector<StickerProgressData> data;
};

}  // namespace game

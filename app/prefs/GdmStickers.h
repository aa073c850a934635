#pragma once
// The sticker doll sets' progress in the preference store.

#include <map>
#include <string>

#include "app/records/StickerProgressData.h"
#include "engine/platform/Preferences.h"

namespace game {

class GdmStickers {
 public:
  explicit GdmStickers(engine::Preferences& prefs) : prefs_(&prefs) {}

  /// Progress by set name; empty when absent or unreadable.
  std::map<std::string, StickerProgressData> LoadProgressData() const;
  /// Stores the values in the map's order; not flushed.
  void SaveProgressData(const std::map<std::string, StickerProgressData>& progress);

 private:
  engine::Preferences* prefs_;
};

}  // namespace game

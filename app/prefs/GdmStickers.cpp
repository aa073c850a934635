/*
 * Keeps the progress of all sticker sets as one JSON record under a single preference key, turning
 * the stored list into a map on load and back into a list on save.
 */
#include "app/prefs/GdmStickers.h"

#include "app/prefs/StoredValues.h"

namespace game {
namespace {
constexpr const char* kKey = "stickers_progress";
}

std::map<std::string, StickerProgressData> GdmStickers::LoadProgressData() const {
  std::map<std::string, StickerProgressData> progress;
  auto container =
      StoredValues::ReadRecord<StickerProgressDataContainer>(*prefs_, kKey, "Sticker progress loading fail: ");
  if (!container) return progress;
  // When two stored entries share a set name, the later one wins.
  for (StickerProgressData& entry : container->data) progress.insert_or_assign(entry.setName, std::move(entry));
  return progress;
}

void GdmStickers::SaveProgressData(const std::map<std::string, StickerProgressData>& progress) {
  StickerProgressDataContainer container;
  // Map keys are not written; the next load keys each entry by its own setName.
  for (const auto& [name, entry] : progress) container.data.push_back(entry);
  prefs_->SetString(kKey, engine::ToJson(container));
}

}  // namespace game

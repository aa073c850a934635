#include "devtools/AssetInstanceIds.h"

#include <algorithm>

namespace game {

int AssetInstanceIds::IdOf(const std::shared_ptr<const void>& asset) {
  if (!asset) return 0;
  std::erase_if(entries_, [](const Entry& e) { return e.asset.expired(); });
  // Same owner, same object: a freed object's address may come back, its owner never does.
  for (const Entry& e : entries_) {
    if (!e.asset.owner_before(asset) && !asset.owner_before(e.asset) && e.asset.lock().get() == asset.get()) {
      return e.id;
    }
  }
  entries_.push_back({asset, next_});
  return next_++;
}

size_t AssetInstanceIds::LiveCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.asset.expired(); }));
}

}  // namespace game

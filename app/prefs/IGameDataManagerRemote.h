#pragma once
// What the preference store needs of the server backup of unlocked items and star points. The backup
// itself lives with the game-server client; the store only launches backups and merges a restore.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class IGameDataManagerRemote {
 public:
  /// Restored inventory: item key and quantity, in the server's order.
  using Inventory = std::vector<std::pair<std::string, int32_t>>;

  virtual ~IGameDataManagerRemote() = default;
  /// Adds quantity under the item key on the server; runs on by itself, never awaited.
  virtual void AddItem(const std::string& itemId, int32_t quantity) = 0;
  /// Adds quantity 1 under each key in one request; runs on by itself.
  virtual void AddItems(const std::vector<std::string>& itemsIds) = 0;
  /// True when this run created the remote user id (a fresh install, or data wiped).
  virtual bool IsClearLaunch() const = 0;
  /// The inventory fetched at this start (a clean launch, or a restore still pending); none when nothing
  /// was fetched. The store empties it.
  virtual std::optional<Inventory>& RestoryItems() = 0;
};

}  // namespace game

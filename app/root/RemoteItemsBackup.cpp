/*
 * Forwards item backups to the static remote client and converts what that client restored into
 * this interface's inventory type.
 */
#include "app/root/RemoteItemsBackup.h"

#include "net/GameDataManagerRemote.h"

namespace game {

void RemoteItemsBackup::AddItem(const std::string& itemId, int32_t quantity) {
  GameDataManagerRemote::AddItem(itemId, quantity);
}

void RemoteItemsBackup::AddItems(const std::vector<std::string>& itemsIds) { GameDataManagerRemote::AddItems(itemsIds); }

bool RemoteItemsBackup::IsClearLaunch() const { return GameDataManagerRemote::IsClearLaunch(); }

std::optional<IGameDataManagerRemote::Inventory>& RemoteItemsBackup::RestoryItems() {
  auto& fetched = GameDataManagerRemote::RestoryItems();
  if (fetched) {
    Inventory items;
    for (const auto& [key, quantity] : *fetched) items.emplace_back(key, quantity);
    restored_ = std::move(items);
    // Emptying the client's copy stops a later call from rebuilding restored_; that call returns
    // whatever the caller left in it.
    fetched.reset();
  }
  return restored_;
}

}  // namespace game

#pragma once
// The preference store's view of the server backup, served by the game-server client's remote identity.

#include "app/prefs/IGameDataManagerRemote.h"

namespace game {

class RemoteItemsBackup final : public IGameDataManagerRemote {
 public:
  void AddItem(const std::string& itemId, int32_t quantity) override;
  void AddItems(const std::vector<std::string>& itemsIds) override;
  bool IsClearLaunch() const override;
  /// The inventory the client restored, handed over once (the client's copy is emptied).
  std::optional<Inventory>& RestoryItems() override;

 private:
  std::optional<Inventory> restored_;
};

}  // namespace game

#pragma once
// The preference store's view of the server backup for tests that keep the player's unlocks on the
// device: nothing restored, nothing sent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/prefs/IGameDataManagerRemote.h"

namespace game::testing {

class NoBackup final : public IGameDataManagerRemote {
 public:
  void AddItem(const std::string&, int32_t) override {}
  void AddItems(const std::vector<std::string>&) override {}
  bool IsClearLaunch() const override { return false; }
  std::optional<Inventory>& RestoryItems() override { return none; }
  std::optional<Inventory> none;
};

}  // namespace game::testing

#pragma once

#include "tools/gameserver/Reply.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

class FormData;
class UserIdCheck;

/// A player as the server knows them, keyed by the remote user id.
struct UserRecord {
  std::string hwId;
  std::string packageId;
  std::string version;
  std::string store;
  std::string appsFlyerId;
  std::string firebaseId;
  std::int64_t firstSeenMs = 0;
  std::int64_t lastSeenMs = 0;
  /// Registrations so far, the first included.
  std::int32_t visits = 0;
};

/// One event the game's tracker posted.
struct TrackedEvent {
  std::string hardwareId;
  std::string eventType;
  /// The event's parameters: an object of text values.
  Json data;
  std::int64_t timeMs = 0;
};

/// One inventory line: item key and summed quantity.
using InventoryLine = std::pair<std::string, std::int32_t>;

/// Users, their inventories and the tracked events; answers the user, inventory and tracker calls.
/// Thread-safe.
class UserStore {
 public:
  /// Borrows the id check, which must outlive the store.
  explicit UserStore(const UserIdCheck& idCheck);

  /// "/get_user.php": registers or updates the user and answers the user record.
  Json GetUser(const FormData& form, std::int64_t nowMs);
  /// "/add_inventory.php": adds one item's quantity or a list of items with quantity 1.
  Json AddInventory(const FormData& form);
  /// "/get_inventory.php": every item of the user with its summed quantity.
  Json GetInventory(const FormData& form) const;
  /// "/get_inventory_quantity.php": one item's quantity (0 when the user never got it).
  Json GetInventoryQuantity(const FormData& form) const;
  /// "/track_event.php": keeps the event.
  Json TrackEvent(const FormData& form, std::int64_t nowMs);

  /// Replaces a user's inventory, in the given order (a key given twice keeps the later quantity).
  void SetInventory(const std::string& hwId, const std::vector<InventoryLine>& lines);
  /// A user's inventory in the order the keys first arrived.
  std::vector<InventoryLine> Inventory(const std::string& hwId) const;
  /// The summed quantity of one key, 0 when absent.
  std::int32_t Quantity(const std::string& hwId, const std::string& key) const;
  /// The user registered under that id, if any.
  std::optional<UserRecord> User(const std::string& hwId) const;
  /// All tracked events in arrival order.
  std::vector<TrackedEvent> Events() const;

 private:
  struct ItemTable {
    std::vector<InventoryLine> lines;
  };

  /// Checks every line first so that a bad list adds nothing.
  void AddLines(const std::string& hwId, const std::vector<InventoryLine>& lines);
  static Json UserData(const UserRecord& user, std::int64_t nowMs, std::int64_t previousSeenMs);

  const UserIdCheck& idCheck_;
  mutable std::mutex mutex_;
  std::map<std::string, UserRecord> users_;
  std::map<std::string, ItemTable> inventories_;
  std::vector<TrackedEvent> events_;
};

}  // namespace gameserver

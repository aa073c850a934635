/*
 * Keeps players, their inventories and posted events in memory behind one mutex, and answers the
 * form calls about them. Each handler reads and checks its form fields before the lock is taken,
 * so a bad field throws RequestError with the stored data untouched. Players and inventories are
 * separate maps under the same id, and an inventory can exist for an id that never registered. The
 * mutex is not recursive, so code that calls Inventory or Quantity must not already hold it. Those
 * readers hand out copies, which stay valid after the lock is gone.
 */
#include "tools/gameserver/UserStore.h"

#include "tools/gameserver/FormData.h"
#include "tools/gameserver/UserIdCheck.h"

#include <algorithm>
#include <limits>

namespace gameserver {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kHourMs = 60LL * 60 * 1000;
constexpr std::size_t kMaxKeyLength = 200;

// Item keys are a doll name or "global", a category and a number joined by "_"; control characters
// or an over-long key can only come from a broken client.
bool IsValidItemKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  return std::none_of(key.begin(), key.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // the cast keeps UTF-8 names valid. The length limit counts bytes too, not letters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Stops at the first bad entry, and since the lines are still local, nothing has been stored by
// then. An empty array is valid and adds nothing. A repeated key stays as separate lines here,
// which AddLines sums.
std::vector<InventoryLine> ParseItemList(const std::string& text) {
  // The false argument turns off parse exceptions: broken text comes back as a discarded value, so
  // the client gets a RequestError like any other bad field.
  const Json items = Json::parse(text, nullptr, false);
  if (items.is_discarded() || !items.is_array()) {
    throw RequestError(ReturnCode::MalformedField, "field 'items' is not a JSON array");
  }
  std::vector<InventoryLine> lines;
  for (const auto& item : items) {
    if (!item.is_object() || !item.contains("inventory_id") || !item.contains("quantity")) {
      throw RequestError(ReturnCode::MalformedField, "every entry of 'items' needs inventory_id and quantity");
    }
    const auto& key = item["inventory_id"];
    const auto& quantity = item["quantity"];
    if (!key.is_string() || !IsValidItemKey(key.get<std::string>())) {
      throw RequestError(ReturnCode::MalformedField, "an entry of 'items' has a bad inventory_id");
    }
    // The range is tested in 64 bits before the value is narrowed, so 3000000000 is refused
    // instead of being cut down to some other int32. A fraction such as 1.0 is not an integer to
    // the parser and fails as well.
    if (!quantity.is_number_integer() || quantity.get<std::int64_t>() < 1 ||
        quantity.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      throw RequestError(ReturnCode::MalformedField, "an entry of 'items' has a bad quantity");
    }
    lines.emplace_back(key.get<std::string>(), quantity.get<std::int32_t>());
  }
  return lines;
}

}  // namespace

UserStore::UserStore(const UserIdCheck& idCheck) : idCheck_(idCheck) {}

Json UserStore::GetUser(const FormData& form, std::int64_t nowMs) {
  UserRecord incoming;
  incoming.packageId = form.Text("package_id");
  incoming.hwId = idCheck_.Read(form, "hw_id");
  incoming.version = form.Text("version");
  incoming.store = form.Text("store");
  if (incoming.store != "Amazon" && incoming.store != "IOS" && incoming.store != "PlayMarket") {
    throw RequestError(ReturnCode::MalformedField, "field 'store' is not a known store");
  }
  incoming.appsFlyerId = form.OptionalText("apflyer_user_id").value_or("");
  incoming.firebaseId = form.OptionalText("fire_user_id").value_or("");

  std::lock_guard lock(mutex_);
  // For a known id try_emplace leaves the old record in place, and incoming is still whole for the
  // update branch below.
  auto [it, created] = users_.try_emplace(incoming.hwId, incoming);
  UserRecord& user = it->second;
  // Must be read before lastSeenMs is overwritten further down, or every gap passed to UserData
  // would be 0.
  const std::int64_t previousSeenMs = created ? nowMs : user.lastSeenMs;
  if (created) {
    user.firstSeenMs = nowMs;
  } else {
    // Assigning the whole record would reset these two fields, so they are saved and put back.
    // Everything else takes the new values; an optional id left out this time becomes empty.
    const std::int64_t firstSeenMs = user.firstSeenMs;
    const std::int32_t visits = user.visits;
    user = incoming;
    user.firstSeenMs = firstSeenMs;
    user.visits = visits;
  }
  user.lastSeenMs = nowMs;
  // Counted before the reply is built, because UserData expects visits to include the current
  // call: 1 means a first registration.
  ++user.visits;
  return OkReply(UserData(user, nowMs, previousSeenMs));
}

Json UserStore::UserData(const UserRecord& user, std::int64_t nowMs, std::int64_t previousSeenMs) {
  // Whole days, rounded down: first seen 8.5 days ago gives 8. The lower bound of 0 covers a clock
  // that now stands before the first visit.
  const auto daysInPlay = static_cast<std::int32_t>(std::max<std::int64_t>(0, (nowMs - user.firstSeenMs) / kDayMs));
  // Nobody pays in this game, so the two purchase segments never apply.
  std::string segment = "regular";
  std::string description = "plays now and then";
  // The order of the tests decides. A player in the first seven days is "new" even if last seen
  // ten minutes ago. From day 7 on, a gap above 14 days is "dormant", one under an hour is
  // "active_play", and anything between, exactly 14 days included, stays "regular".
  if (user.visits <= 1 || daysInPlay < 7) {
    segment = "new";
    description = "joined this week";
  } else if (nowMs - previousSeenMs > 14 * kDayMs) {
    segment = "dormant";
    description = "back after two weeks or more";
  } else if (nowMs - previousSeenMs < kHourMs) {
    segment = "active_play";
    description = "playing right now";
  }
  Json flags;
  flags["is_mega_pay"] = false;
  // A first visit has a gap of 0, which would look like current play, hence the test on visits.
  // Unlike the segment, this flag can be true during the first week.
  flags["is_active_now"] = user.visits > 1 && nowMs - previousSeenMs < kHourMs;
  flags["is_frequent_buyer"] = false;
  flags["is_established"] = daysInPlay >= 30;
  flags["days_in_play"] = daysInPlay;
  Json data;
  data["avatar"] = "";
  data["segment"] = segment;
  data["segmentDescription"] = description;
  data["flags"] = flags;
  return data;
}

Json UserStore::AddInventory(const FormData& form) {
  const std::string& hwId = idCheck_.Read(form, "hw_id");
  // One script serves both backups: the one-item form has inventory_id and quantity, the
  // many-items form has items instead. A mix of both is a client fault.
  std::vector<InventoryLine> lines;
  if (form.Has("items")) {
    if (form.Has("inventory_id") || form.Has("quantity")) {
      throw RequestError(ReturnCode::MalformedField, "send either 'items' or 'inventory_id' and 'quantity'");
    }
    lines = ParseItemList(form.Text("items"));
  } else {
    const std::string& key = form.Text("inventory_id");
    if (!IsValidItemKey(key)) throw RequestError(ReturnCode::MalformedField, "field 'inventory_id' is not an item key");
    lines.emplace_back(key, form.Int32("quantity", 1, std::numeric_limits<std::int32_t>::max()));
  }
  AddLines(hwId, lines);
  return OkReply();
}

void UserStore::AddLines(const std::string& hwId, const std::vector<InventoryLine>& lines) {
  std::lock_guard lock(mutex_);
  auto& inventory = inventories_[hwId].lines;
  // Work on a copy so that an overflow half-way through leaves the inventory as it was.
  auto updated = inventory;
  for (const auto& [key, quantity] : lines) {
    // Searching the growing copy also merges keys repeated within one request: lines a 2 and a 3
    // end as one line a 5.
    auto it = std::find_if(updated.begin(), updated.end(), [&](const InventoryLine& line) { return line.first == key; });
    if (it == updated.end()) {
      updated.emplace_back(key, quantity);
      continue;
    }
    // Added in 64 bits, since 2147483647 + 1 would be undefined in int32.
    const std::int64_t sum = static_cast<std::int64_t>(it->second) + quantity;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
      throw RequestError(ReturnCode::MalformedField, "quantity of '" + key + "' would overflow");
    }
    it->second = static_cast<std::int32_t>(sum);
  }
  inventory = std::move(updated);
}

Json UserStore::GetInventory(const FormData& form) const {
  const std::string& hwId = idCheck_.Read(form, "hw_id");
  Json items = Json::array();
  // Iterates over a copy, so the lock is already released while the JSON is built.
  for (const auto& [key, quantity] : Inventory(hwId)) {
    Json item;
    item["inventory_id"] = key;
    item["quantity"] = quantity;
    items.push_back(std::move(item));
  }
  Json data;
  data["items"] = std::move(items);
  return OkReply(std::move(data));
}

Json UserStore::GetInventoryQuantity(const FormData& form) const {
  const std::string& hwId = idCheck_.Read(form, "hw_id");
  const std::string& key = form.Text("inventory_id");
  Json data;
  data["inventory_id"] = key;
  data["quantity"] = Quantity(hwId, key);
  return OkReply(std::move(data));
}

Json UserStore::TrackEvent(const FormData& form, std::int64_t nowMs) {
  TrackedEvent event;
  event.hardwareId = idCheck_.Read(form, "hardware_id");
  event.eventType = form.Text("event_type");
  event.data = Json::parse(form.Text("event_data"), nullptr, false);
  if (event.data.is_discarded() || !event.data.is_object()) {
    throw RequestError(ReturnCode::MalformedField, "field 'event_data' is not a JSON object");
  }
  // Numbers, booleans and nested values are refused; an empty object passes.
  for (const auto& [name, value] : event.data.items()) {
    if (!value.is_string()) {
      throw RequestError(ReturnCode::MalformedField, "parameter '" + name + "' of 'event_data' is not text");
    }
  }
  event.timeMs = nowMs;
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  return OkReply();
}

void UserStore::SetInventory(const std::string& hwId, const std::vector<InventoryLine>& lines) {
  std::lock_guard lock(mutex_);
  auto& inventory = inventories_[hwId].lines;
  inventory.clear();
  for (const auto& line : lines) {
    // A repeated key takes the later quantity but keeps its first place: a 1, b 2, a 5 becomes a
    // 5, b 2.
    auto it = std::find_if(inventory.begin(), inventory.end(), [&](const InventoryLine& held) { return held.first == line.first; });
    if (it == inventory.end()) inventory.push_back(line);
    else it->second = line.second;
  }
}

std::vector<InventoryLine> UserStore::Inventory(const std::string& hwId) const {
  std::lock_guard lock(mutex_);
  const auto it = inventories_.find(hwId);
  return it == inventories_.end() ? std::vector<InventoryLine>{} : it->second.lines;
}

// Takes the lock through Inventory, so it must be called without holding mutex_.
std::int32_t UserStore::Quantity(const std::string& hwId, const std::string& key) const {
  for (const auto& [held, quantity] : Inventory(hwId)) {
    if (held == key) return quantity;
  }
  return 0;
}

std::optional<UserRecord> UserStore::User(const std::string& hwId) const {
  std::lock_guard lock(mutex_);
  const auto it = users_.find(hwId);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

std::vector<TrackedEvent> UserStore::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace gameserver

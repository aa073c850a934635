#pragma once
// The player's identity on the game server and the server-side copy of what the player has unlocked.
// The remote user id is derived from the device's own identifier by a fixed cipher, so the same device
// and edition always get the same id and a reinstalled game finds its earlier inventory.
//
// A clean install keeps a "restore pending" mark until a restore has succeeded, so a first start
// without a connection (or with a failing server) does not lose the backup: a later start restores it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "foundation/helpers/DebugLog.h"
#include "net/ApiRecords.h"

namespace engine {
class Preferences;
}

namespace game {

struct GameDataManagerRemoteSettings {
  /// The game's preference store; must outlive every call.
  engine::Preferences* preferences = nullptr;
  /// The device's unique identifier.
  std::string deviceUniqueId;
  /// The build's edition name ("Pomeli", ...); lower-cased into the key.
  std::string editionName;
  /// The build's store kind: "Amazon", "IOS" or "PlayMarket".
  std::string storeName;
  /// The install-attribution id and the analytics instance id, as the analytics senders report
  /// them (either may be empty).
  std::function<std::pair<std::string, std::string>()> analyticsIds;
};

class GameDataManagerRemote {
 public:
  static constexpr const char* REMOTE_USER_ID_Key = "remoteuserid";
  /// Set while the clean-install restore has not succeeded yet.
  static constexpr const char* REMOTE_RESTORE_PENDING_Key = "remoterestorepending";

  using Settings = GameDataManagerRemoteSettings;

  static void Configure(Settings settings);
  /// Forgets the run's state (tests that simulate a new start).
  static void ResetRunState();

  /// The stored remote user id; made and stored first when there is none.
  static std::string GetAndSaveRemoteUserID();
  /// The cipher key text of this build and edition (never logged).
  static std::string GetHWEncrKey();
  /// Base64 of AES-128-CBC (PKCS#7, the build's fixed vector) of data under the key text.
  static std::string SimpleEncrypt(const std::string& data, const std::string& key);
  static void RemoveRemoteUserID();

  /// Registers the player; when the install is clean (or a restore is still pending) fetches the
  /// server inventory. Never fails.
  static engine::Task<void> StartupAndRestory();
  /// Fetches the server inventory into RestoryItems. Never fails.
  static engine::Task<void> RestoryFromRemote();
  /// Adds quantity to the server inventory under itemId; runs on by itself.
  static void AddItem(std::string itemId, int quantity);
  /// Adds quantity 1 under each key in one request; runs on by itself.
  static void AddItems(std::vector<std::string> itemsIds);

  static bool IsClearLaunch() { return isClearLaunch_; }
  static bool IsRestorePending();
  static const std::optional<UserResponse::UserData>& UserRemote() { return userRemote_; }
  static std::optional<std::map<std::string, std::int32_t>>& RestoryItems() { return restoryItems_; }

 private:
  static engine::Task<void> AddItemRoutine(std::string itemId, int quantity);
  static engine::Task<void> AddItemsRoutine(std::vector<std::string> itemsIds);

  static inline Settings settings_;
  static inline bool isClearLaunch_ = false;
  static inline std::optional<UserResponse::UserData> userRemote_;
  static inline std::optional<std::map<std::string, std::int32_t>> restoryItems_;
};

}  // namespace game

/*
 * Keeps the player's id for the game server, registers it at startup and fetches the inventory the
 * server holds for it. StartupAndRestory gets or creates the id, sends it, and after a clean
 * install or an unfinished restore awaits RestoryFromRemote, which fills restoryItems_.
 * Preferences carry the id and the pending flag across runs, while isClearLaunch_ and the fetched
 * data last until ResetRunState. Configure has to come first, since the device id, edition and
 * preferences are all read from settings_.
 */
#include "net/GameDataManagerRemote.h"

#include <array>
#include <cctype>

#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "net/APIWrapper.h"

#if !defined(DOLLSALON_USERID_KEY_PREFIX) || !defined(DOLLSALON_USERID_IV)
#error "the user id key prefix and vector come from the build (link dollsalon_secrets)"
#endif

namespace game {

namespace {

// Needs at least 32 hex digits, in either case; each pair makes one byte, so "1f" gives 1 * 16 +
// 15 = 31.
std::array<std::uint8_t, 16> BuildIv() {
  static constexpr char kHex[] = DOLLSALON_USERID_IV;
  auto digit = [](char c) -> std::uint8_t {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    return static_cast<std::uint8_t>(c - 'A' + 10);
  };
  std::array<std::uint8_t, 16> iv{};
  for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>(digit(kHex[2 * i]) * 16 + digit(kHex[2 * i + 1]));
  return iv;
}

void SavePreferences(engine::Preferences& preferences) {
  if (auto status = preferences.Save(); !status) DebugLog::LogWarning("Saving preferences failed: " + status.Message());
}

}  // namespace

void GameDataManagerRemote::Configure(Settings settings) { settings_ = std::move(settings); }

void GameDataManagerRemote::ResetRunState() {
  isClearLaunch_ = false;
  userRemote_.reset();
  restoryItems_.reset();
}

std::string GameDataManagerRemote::GetHWEncrKey() {
  std::string edition = settings_.editionName;
  for (char& c : edition) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string(DOLLSALON_USERID_KEY_PREFIX) + edition;
}

// For a given key the vector is fixed, so the same device id gives the same text each time.
// Changing the prefix, vector or padding would change the ids derived from then on.
std::string GameDataManagerRemote::SimpleEncrypt(const std::string& data, const std::string& key) {
  std::string keyText = key;
  // Fits the key to the 16 bytes of AES-128: a 10-byte key gains six zero bytes, a 20-byte key
  // loses its last four.
  keyText.resize(16, '\0');
  static const std::array<std::uint8_t, 16> kIv = BuildIv();
  auto cipher = engine::Crypto::AesCbcEncrypt(engine::Crypto::Bytes(data), engine::Crypto::Bytes(keyText), kIv);
  return cipher ? engine::Crypto::Base64Encode(*cipher) : std::string();
}

// A stored id wins over a derived one. Without preferences nothing is stored, so the id is derived
// and isClearLaunch_ set on each call.
std::string GameDataManagerRemote::GetAndSaveRemoteUserID() {
  engine::Preferences* preferences = settings_.preferences;
  if (preferences != nullptr) {
    std::string stored = preferences->GetString(REMOTE_USER_ID_Key);
    if (!stored.empty()) return stored;
  }
  std::string id = SimpleEncrypt(settings_.deviceUniqueId, GetHWEncrKey());
  isClearLaunch_ = true;
  if (preferences != nullptr) {
    preferences->SetString(REMOTE_USER_ID_Key, id);
    // A new id means a clean install: its restore stays due until one succeeds.
    preferences->SetInt(REMOTE_RESTORE_PENDING_Key, 1);
    SavePreferences(*preferences);
  }
  return id;
}

bool GameDataManagerRemote::IsRestorePending() {
  return settings_.preferences != nullptr && settings_.preferences->GetInt(REMOTE_RESTORE_PENDING_Key, 0) != 0;
}

// Leaves the pending flag in place; the next GetAndSaveRemoteUserID derives the id again and marks
// a clear launch.
void GameDataManagerRemote::RemoveRemoteUserID() {
  if (settings_.preferences == nullptr) return;
  settings_.preferences->DeleteKey(REMOTE_USER_ID_Key);
  SavePreferences(*settings_.preferences);
}

engine::Task<void> GameDataManagerRemote::StartupAndRestory() {
  const std::string id = GetAndSaveRemoteUserID();
  if (APIWrapper::GetCurrentEndpoint().empty()) {
    // A build without a game server cannot register: its failure would delete the identity and make
    // every later start a clean install. The identity and a pending restore wait for a server.
    DebugLog::Log("[GameDataManagerRemote] No game server address: the registration is skipped.");
    co_return;
  }
  std::string attributionId;
  std::string analyticsId;
  if (settings_.analyticsIds) {
    auto ids = settings_.analyticsIds();
    attributionId = std::move(ids.first);
    analyticsId = std::move(ids.second);
  }
  auto resultCall = APIWrapper::GetUserInfo(id, settings_.storeName, attributionId, analyticsId);
  auto result = co_await std::move(resultCall);
  if (result.first == ResponceCode::OK && BaseResponseCheckHelper::IsExistsAndSuccess(result.second)) {
    userRemote_ = result.second->data;
    // isClearLaunch_ covers the run that created the id, the stored flag later ones: if the first
    // restore fails, the next start finds a stored id but still restores.
    if (isClearLaunch_ || IsRestorePending()) {
      {
        auto awaited = RestoryFromRemote();
        co_await std::move(awaited);
      }
    }
  } else {
    RemoveRemoteUserID();
  }
}

engine::Task<void> GameDataManagerRemote::RestoryFromRemote() {
  auto resultCall = APIWrapper::GetInventoryAllItems(GetAndSaveRemoteUserID());
  auto result = co_await std::move(resultCall);
  if (result.first != ResponceCode::OK || !BaseResponseCheckHelper::IsExistsAndSuccess(result.second)) co_return;
  const auto* items = result.second->Items();
  if (items == nullptr) co_return;
  std::map<std::string, std::int32_t> restored;
  // A repeated id keeps its last quantity: 2 and then 5 gives 5, not 7.
  for (const auto& item : *items) restored[item.inventory_id] = item.quantity;
  restoryItems_ = std::move(restored);
  // Reached only once restoryItems_ is set; the early exits above leave the flag alone, so a later
  // start tries again.
  if (settings_.preferences != nullptr && settings_.preferences->HasKey(REMOTE_RESTORE_PENDING_Key)) {
    settings_.preferences->DeleteKey(REMOTE_RESTORE_PENDING_Key);
    SavePreferences(*settings_.preferences);
  }
}

// Nobody awaits the routine, so it takes its arguments by value: a reference could outlive the
// caller's object.
void GameDataManagerRemote::AddItem(std::string itemId, int quantity) {
  AddItemRoutine(std::move(itemId), quantity).Forget();
}

void GameDataManagerRemote::AddItems(std::vector<std::string> itemsIds) { AddItemsRoutine(std::move(itemsIds)).Forget(); }

engine::Task<void> GameDataManagerRemote::AddItemRoutine(std::string itemId, int quantity) {
  auto resultCall = APIWrapper::AddInventoryItem(GetAndSaveRemoteUserID(), std::move(itemId), quantity);
  auto result = co_await std::move(resultCall);
  if (!APIWrapper::IsSuccess(result.first) || !BaseResponseCheckHelper::IsExistsAndSuccess(result.second)) {
    DebugLog::LogWarning("Adding item to remote failed.");
  }
}

engine::Task<void> GameDataManagerRemote::AddItemsRoutine(std::vector<std::string> itemsIds) {
  // itemsIds belongs to this coroutine, so the reference AddInventoryItemsOne takes stays valid
  // for the call.
  auto resultCall = APIWrapper::AddInventoryItemsOne(GetAndSaveRemoteUserID(), itemsIds);
  auto result = co_await std::move(resultCall);
  (void)result;
}

}  // namespace game

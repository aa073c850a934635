/*
 * Keeps player state in two places: single values go straight to the preferences, while unlocked
 * items and new-item marks are held in memory and written back as whole lists. Both lists load on
 * first use, so the public methods that touch them call the loader first. Preference setters that
 * need saving end in Flush, which saves at once or asks for a later save. A new unlock goes to
 * memory, then to the file, then to the remote backup. SyncRemoteItems runs the other way and
 * merges a restored inventory into the same list and star count.
 */
#include "app/prefs/GameDataManager.h"

#include <algorithm>

#include "app/prefs/StoredValues.h"
#include "app/state/RecordJson.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// The key strings are the storage format. Renaming one makes existing players' values read as
// absent, so their spelling and mixed case have to stay.
constexpr const char* kLanguage = "language";
constexpr const char* kMusic = "music";
constexpr const char* kSounds = "sounds";
constexpr const char* kPrivacy = "privacy_policy_accept";
constexpr const char* kUserAge = "USER_AGE";
constexpr const char* kAgeConfirmation = "age_confirmation";
constexpr const char* kNewItems = "NEW_ITEMS";
constexpr const char* kLastContestReward = "LAST_CONTEST_REWARD";
constexpr const char* kLastContestRewardedWeek = "LAST_CONTEST_REWARDED_WEEK";
constexpr const char* kPendingRewardContestId = "PENDING_REWARD_CONTEST_ID";
constexpr const char* kEnterGame = "ENTER_GAME";
constexpr const char* kRewardedContestId = "REWARDED_CONTEST_ID";
constexpr const char* kRewardedInstaContestId = "rewarded_instacontest_id";
constexpr const char* kPendingProgressRewards = "PENDING_PROGRESS_REWARDS_COUNT";
constexpr const char* kRateUsClaimed = "RATEUS_REWARDS_CLIMED_COUNT";
constexpr const char* kRateUsComplete = "RATEUS_COMPLETE";
constexpr const char* kContestManagerState = "ContestManagerState";
constexpr const char* kDailyTasksState = "DAILY_TASKS_STATE";

// An empty doll name is replaced by noDoll, so for id 7 and "global" the key starts with "global_"
// and ends with "_7". Unlocks and new-item marks pass different words here, so for an item without
// a doll the two keys differ.
std::string ItemKey(const std::string& dollName, const char* noDoll, Category category, int id) {
  return Format("{0}_{1}_{2}", dollName.empty() ? std::string(noDoll) : dollName,
                std::string(CategoryName(category)), id);
}

void AddUnlessPresent(std::vector<std::string>& keys, const std::string& key) {
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

}  // namespace

GameDataManager::GameDataManager(engine::Preferences& prefs, std::string persistentDataPath,
                                 IGameDataManagerRemote& remote, const engine::IClock& clock)
    : prefs_(&prefs),
      persistentDataPath_(std::move(persistentDataPath)),
      remote_(&remote),
      clock_(&clock),
      dressLikeWinner_(prefs) {}

// The result of Save is dropped, so callers never learn that a save failed; the value still stands
// in the preferences object.
void GameDataManager::Flush() {
  if (flushesDeferred_) {
    prefs_->RequestSave();
  } else {
    (void)prefs_->Save();
  }
}

// A second call skips both loads, which guard themselves, but replaces the sticker store. A
// pointer obtained earlier from GdmStickers() is dangling after that.
void GameDataManager::Init() {
  LoadUnlockedItems();
  LoadNewItems();
  stickers_ = std::make_unique<::game::GdmStickers>(*prefs_);
}

// ---- Unlocked items ----

std::string GameDataManager::GetUnlockedItemKey(const std::string& dollName, Category category, int id) {
  return ItemKey(dollName, GLOBAL_ITEMS_NAME, category, id);
}

// Runs once: a set _unlockedItems marks the load as done. It is set to an empty list before the
// file is read, so a missing or unreadable file leaves a usable list and is not tried again.
void GameDataManager::LoadUnlockedItems() {
  if (_unlockedItems) return;
  _unlockedItems = UnlockedItems();
  const std::string path = engine::Files::Combine(persistentDataPath_, UNLOCKED_ITEMS_PATH);
  if (engine::Files::Exists(path)) {
    std::string error;
    std::optional<std::string> text = engine::Files::ReadAllText(path, &error);
    UnlockedItems current;
    UnlockedItemsLegacy legacy;
    engine::Status read = text ? ReadRecordJson(*text, current) : engine::Status::Error(error);
    // The same text is read in both the current and the legacy form, into locals. If either read
    // fails, neither is used, so no half-read list gets into memory.
    if (read) read = ReadRecordJson(*text, legacy);
    if (read) {
      _unlockedItems = std::move(current);
      // Legacy entries are bare pet numbers; they become ordinary global pet keys, and the
      // duplicate check covers files that hold a pet in both forms. Nothing is written here: the
      // converted keys reach the file with the next WriteUnlockedItems.
      for (int petId : legacy.unlockedItems) {
        AddUnlessPresent(_unlockedItems->unlockedIds, GetUnlockedItemKey(GLOBAL_ITEMS_NAME, Category::pet, petId));
      }
    } else {
      // Keep the player's unlocks for a later look instead of letting the next unlock write over them.
      const std::string aside =
          path + ".damaged-" + engine::FormatDateTime(clock_->LocalNow(), "yyyyMMdd-HHmmss");
      engine::Status moved = engine::Files::Move(path, aside, false);
      DebugLog::LogWarning(Format("[GameDataManager] UnlockedItems loading fail: {0} (kept as {1}{2})",
                                  read.Message(), aside, moved ? "" : ", could not move: " + moved.Message()));
    }
  }
  // Pet 1 is unlocked for everyone, whatever became of the file. Adding it here rather than
  // through AddUnlockItem avoids a file write and a remote call on each start.
  AddUnlessPresent(_unlockedItems->unlockedIds, GetUnlockedItemKey(GLOBAL_ITEMS_NAME, Category::pet, 1));
}

// Writes the whole list and dereferences _unlockedItems, so LoadUnlockedItems must have run
// before.
void GameDataManager::WriteUnlockedItems() {
  const std::string path = engine::Files::Combine(persistentDataPath_, UNLOCKED_ITEMS_PATH);
  engine::Status written = engine::Files::WriteAllText(path, engine::ToJson(*_unlockedItems));
  if (!written) throw UnlockedItemsFileError(written.Message());
}

// The reference points at the live list, not a copy: later unlocks show up in it and may
// invalidate iterators taken from it.
const std::vector<std::string>& GameDataManager::UnlockedKeys() {
  LoadUnlockedItems();
  return _unlockedItems->unlockedIds;
}

void GameDataManager::AddUnlockItem(Category category, int id, const std::string& dollName) {
  LoadUnlockedItems();
  const std::string key = GetUnlockedItemKey(dollName, category, id);
  auto& keys = _unlockedItems->unlockedIds;
  // A key already in the list ends the call here, so repeated unlocks cost no file write and are
  // not counted twice in the backup.
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
  keys.push_back(key);
  // This throws when the file cannot be written, and the remote call below is then skipped.
  WriteUnlockedItems();
  remote_->AddItem(key, 1);
}

bool GameDataManager::IsUnlockItem(Category category, int id, const std::string& dollName) {
  LoadUnlockedItems();
  const auto& keys = _unlockedItems->unlockedIds;
  return std::find(keys.begin(), keys.end(), GetUnlockedItemKey(dollName, category, id)) != keys.end();
}

void GameDataManager::SyncRemoteItems() {
  LoadUnlockedItems();
  // The upload comes before the merge, so it holds the keys known locally and not those just
  // restored from the backup.
  if (remote_->IsClearLaunch()) remote_->AddItems(_unlockedItems->unlockedIds);
  // A restore fetched on a later start than the clean one (its first fetch failed) is merged as well:
  // its "restore pending" mark is gone once fetched, so skipping it would lose the backup for good.
  std::optional<IGameDataManagerRemote::Inventory>& restored = remote_->RestoryItems();
  // None means no inventory was fetched; the file is then left untouched.
  if (!restored) return;
  for (const auto& [itemId, quantity] : *restored) {
    if (itemId == DOLLSTART_ItemId) {
      // Stars only ever go up in a merge: with 50 stored, a restored 80 is taken and a restored 30
      // is ignored. InternalSetDollStar is used because SetDollStar would send the restored points
      // back to the remote as a new gain.
      if (quantity > GetDollStar()) InternalSetDollStar(quantity);
    } else {
      // Other ids are taken as unlock keys as they stand; their quantity plays no part.
      AddUnlessPresent(_unlockedItems->unlockedIds, itemId);
    }
  }
  // restored refers to the remote's own inventory, so clearing it keeps a later call from merging
  // the same entries again.
  restored->clear();
  WriteUnlockedItems();
}

// ---- Star points ----

int GameDataManager::GetDollStar() const { return prefs_->GetInt(DOLLSTART_ItemId, 0); }

// The old count must be read before the new one is stored. Going from 20 to 35 backs up 15, and
// going from 35 to 20 backs up nothing.
void GameDataManager::SetDollStar(int val) {
  const int old = GetDollStar();
  InternalSetDollStar(val);
  if (val > old) remote_->AddItem(DOLLSTART_ItemId, val - old);
}

// Stores the count without telling the remote, for values that came from there.
void GameDataManager::InternalSetDollStar(int val) {
  prefs_->SetInt(DOLLSTART_ItemId, val);
  Flush();
}

// ---- New-item marks ----

std::string GameDataManager::GetNewItemKey(const std::string& dollName, Category category, int id) {
  return ItemKey(dollName, GENERAL_ITEMS_NAME, category, id);
}

// Runs once per manager. The flag is set even when the stored text was unreadable, so the marks
// then start empty and the next SaveNewItems replaces that text.
void GameDataManager::LoadNewItems() {
  if (newItemsListLoaded) return;
  newItems.clear();
  if (auto stored = StoredValues::ReadRecord<std::vector<std::string>>(*prefs_, kNewItems,
                                                                       "[GameDataManager] NewItems loading fail: ")) {
    // Repeated keys are dropped here because RemoveNewItem erases only the first match; a second
    // copy would keep the item marked as new.
    for (const std::string& key : *stored) AddUnlessPresent(newItems, key);
  }
  newItemsListLoaded = true;
  std::string joined;
  for (size_t i = 0; i < newItems.size(); ++i) joined += (i ? "; " : "") + newItems[i];
  DebugLog::Log("[GameDataManager] NewItems: " + joined + ")");
}

void GameDataManager::SaveNewItems() {
  prefs_->SetString(kNewItems, engine::ToJson(newItems));
  Flush();
}

void GameDataManager::AddNewItem(Category category, int id, const std::string& dollName) {
  LoadNewItems();
  const std::string key = GetNewItemKey(dollName, category, id);
  if (std::find(newItems.begin(), newItems.end(), key) != newItems.end()) return;
  newItems.push_back(key);
  SaveNewItems();
  DebugLog::Log(Format("[GameDataManager] Add NewItem: {0} (count={1})", key, newItems.size()));
}

// key is filled in whether or not the item is marked, so the caller can hand it to RemoveNewItem
// later without building it again.
bool GameDataManager::IsNewItem(Category category, int id, std::string& key, const std::string& dollName) {
  LoadNewItems();
  key = GetNewItemKey(dollName, category, id);
  return std::find(newItems.begin(), newItems.end(), key) != newItems.end();
}

// An empty or unknown key returns before anything is saved, so callers need not check for a mark
// first.
void GameDataManager::RemoveNewItem(const std::string& key) {
  if (key.empty()) return;
  LoadNewItems();
  auto it = std::find(newItems.begin(), newItems.end(), key);
  if (it == newItems.end()) return;
  newItems.erase(it);
  SaveNewItems();
  DebugLog::Log(Format("[GameDataManager] Remove NewItem: {0} (count={1})", key, newItems.size()));
}

// ---- Privacy, age and settings ----

bool GameDataManager::CheckPrivacyPolicy() const { return prefs_->GetInt(kPrivacy, 0) == 1; }
void GameDataManager::OnAcceptPrivacyPolicyClick() {
  prefs_->SetInt(kPrivacy, 1);
  Flush();
}
// Tests for the key, not the value, so a saved age of 0 still counts as obtained, although
// GetUserAge also answers 0 when nothing was saved.
bool GameDataManager::AgeObtained() const { return prefs_->HasKey(kUserAge); }
int GameDataManager::GetUserAge() const { return prefs_->GetInt(kUserAge, 0); }
void GameDataManager::SaveUserAge(int age) {
  prefs_->SetInt(kUserAge, age);
  Flush();
}

AgeStatus GameDataManager::CheckAgeConfirmation() const {
  if (!prefs_->HasKey(kAgeConfirmation)) return AgeStatus::None;
  const int value = prefs_->GetInt(kAgeConfirmation, 0);
  // The range has to match the values of AgeStatus: a status added there with the number 3 would
  // be read back as None until this check is widened.
  if (value < 0 || value > 2) {
    DebugLog::LogWarning(Format("[GameDataManager] stored age status {0} is not known; read as none", value));
    return AgeStatus::None;
  }
  return static_cast<AgeStatus>(value);
}

void GameDataManager::OnAgeConfirmation(AgeStatus status) {
  prefs_->SetInt(kAgeConfirmation, static_cast<int>(status));
  Flush();
}

// The result tells a saved index 0 from no saved language at all, since numberInLanguageArray is 0
// in both cases.
bool GameDataManager::CheckLanguages(int& numberInLanguageArray) const {
  numberInLanguageArray = prefs_->GetInt(kLanguage, 0);
  return prefs_->HasKey(kLanguage);
}
void GameDataManager::SaveNewLanguageIndex(int index) {
  prefs_->SetInt(kLanguage, index);
  Flush();
}
// A missing key reads as 1, so music is on until the player turns it off; sounds follow the same
// rule.
bool GameDataManager::GetMusicState() const { return prefs_->GetInt(kMusic, 1) != 0; }
void GameDataManager::SaveMusicState(int state) {
  prefs_->SetInt(kMusic, state);
  Flush();
}
bool GameDataManager::GetSoundsState() const { return prefs_->GetInt(kSounds, 1) != 0; }
void GameDataManager::SaveSoundsState(int state) {
  prefs_->SetInt(kSounds, state);
  Flush();
}

// ---- Dates ----

engine::DateTime GameDataManager::GetLastEnterGameDate() const { return StoredValues::ReadTicks(*prefs_, kEnterGame); }
void GameDataManager::SaveLastEnterGameDate(engine::DateTime date) {
  // Written as text because ReadTicks expects that form.
  prefs_->SetString(kEnterGame, StoredValues::TicksText(date));
}

// ---- Contest, reward and rate-us bookkeeping ----

std::optional<ContestReward> GameDataManager::GetLastContestReward() const {
  return StoredValues::ReadRecord<ContestReward>(*prefs_, kLastContestReward, "LastContestReward data loading fail: ");
}
void GameDataManager::SaveLastContestReward(const std::optional<ContestReward>& reward) {
  // None leaves the reward stored earlier in place; it does not erase it.
  if (!reward) return;
  prefs_->SetString(kLastContestReward, engine::ToJson(*reward));
  Flush();
}
// The default of -1 keeps "no week yet" apart from a stored week 0.
int GameDataManager::GetLastContestRewardedWeek() const { return prefs_->GetInt(kLastContestRewardedWeek, -1); }
void GameDataManager::SaveLastContestRewardedWeek(int week) {
  prefs_->SetInt(kLastContestRewardedWeek, week);
  Flush();
}
int GameDataManager::GetPendingRewardContestId() const { return prefs_->GetInt(kPendingRewardContestId, -1); }
void GameDataManager::SavePendingRewardContestId(int id) {
  prefs_->SetInt(kPendingRewardContestId, id);
  Flush();
}
void GameDataManager::ClearPendingRewardContestId() {
  // With the key gone, GetPendingRewardContestId answers -1 again.
  prefs_->DeleteKey(kPendingRewardContestId);
  Flush();
}
std::string GameDataManager::GetLastRewardedContestId() const { return prefs_->GetString(kRewardedContestId, ""); }
void GameDataManager::SaveLastRewardedContestId(const std::string& id) {
  prefs_->SetString(kRewardedContestId, id);
  Flush();
}
// Nothing stored reads as 0 here, unlike the -1 of the pending contest id, so callers need a
// different test for "none".
int GameDataManager::GetLastRewardedInstaContestId() const { return prefs_->GetInt(kRewardedInstaContestId, 0); }
void GameDataManager::SetLastRewardedInstaContestId(int id) {
  prefs_->SetInt(kRewardedInstaContestId, id);
  Flush();
}
int GameDataManager::GetPendingProgressRewardsCount() const { return prefs_->GetInt(kPendingProgressRewards, 0); }
void GameDataManager::SavePendingProgressRewardsCount(int count) {
  prefs_->SetInt(kPendingProgressRewards, count);
  Flush();
}
int GameDataManager::GetRateUsRewardsClimedCount() const { return prefs_->GetInt(kRateUsClaimed, 0); }
void GameDataManager::IncrementRateUsRewardsClimedCount() {
  // A missing counter reads as 0, so the first call stores 1.
  prefs_->SetInt(kRateUsClaimed, GetRateUsRewardsClimedCount() + 1);
  Flush();
}
bool GameDataManager::IsRateUsCompleted() const { return prefs_->GetInt(kRateUsComplete, 0) == 1; }
void GameDataManager::SetRateUsCompleted() {
  prefs_->SetInt(kRateUsComplete, 1);
  Flush();
}

std::optional<ContestSendDollState> GameDataManager::GetContestManagerState() const {
  return StoredValues::ReadRecord<ContestSendDollState>(*prefs_, kContestManagerState,
                                                        "ContestManagerState data loading fail: ");
}
void GameDataManager::SaveContestManagerState(const ContestSendDollState& state) {
  prefs_->SetString(kContestManagerState, engine::ToJson(state));
  Flush();
}
void GameDataManager::RemoveContestManagerState() { prefs_->DeleteKey(kContestManagerState); }

std::optional<DailyTasksData> GameDataManager::GetDailyTasksState() const {
  return StoredValues::ReadRecord<DailyTasksData>(*prefs_, kDailyTasksState, "DailyTasks data loading fail: ");
}
void GameDataManager::SaveDailyTasksState(const DailyTasksData& state) {
  prefs_->SetString(kDailyTasksState, engine::ToJson(state));
}

bool GameDataManager::GetBool(const std::string& key, bool defaultValue) const {
  // The default serves only a missing key: a stored 0 gives false even when defaultValue is true.
  if (!prefs_->HasKey(key)) return defaultValue;
  return prefs_->GetInt(key, 0) != 0;
}
void GameDataManager::SetBool(const std::string& key, bool value) {
  prefs_->SetInt(key, value ? 1 : 0);
  Flush();
}

}  // namespace game

#pragma once
// The player's small persistent state: settings, privacy and age answers, star points, unlocked items,
// new-item marks, contest and reward bookkeeping, daily tasks, copy-look state, sticker progress and the
// scheduled notifications. Kept in the preference store, except the unlocked items, which have their own
// file ("UnlockedItems.json") because the server backup restores them as a whole list.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/prefs/DressLikeWinnerData.h"
#include "app/prefs/GdmStickers.h"
#include "app/prefs/IGameDataManagerRemote.h"
#include "app/prefs/UnlockedItems.h"
#include "app/records/AgeStatus.h"
#include "app/records/ContestRecords.h"
#include "app/records/DailyTasksData.h"
#include "app/records/ScheduledNotification.h"
#include "app/state/Category.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Preferences.h"

namespace game {

/// Writing "UnlockedItems.json" failed; the new key stays unlocked in memory.
class UnlockedItemsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameDataManager {
 public:
  static constexpr const char* UNLOCKED_ITEMS_PATH = "UnlockedItems.json";
  static constexpr const char* GLOBAL_ITEMS_NAME = "global";
  static constexpr const char* GENERAL_ITEMS_NAME = "general";
  /// Preference key of the star points, and their item id in the server backup.
  static constexpr const char* DOLLSTART_ItemId = "global_dollstar";

  /// Everything is borrowed for the manager's lifetime. The clock names damaged files kept aside.
  GameDataManager(engine::Preferences& prefs, std::string persistentDataPath, IGameDataManagerRemote& remote,
                  const engine::IClock& clock);

  /// Loads the unlocked items and the new-item marks and makes a fresh sticker store.
  void Init();

  // Unlocked items.
  /// Unlocks and backs up the key once; throws UnlockedItemsFileError when the file cannot be written.
  void AddUnlockItem(Category category, int id, const std::string& dollName);
  bool IsUnlockItem(Category category, int id, const std::string& dollName);
  /// "{doll}_{category}_{id}", with "global" for no doll.
  static std::string GetUnlockedItemKey(const std::string& dollName, Category category, int id);
  /// On a clean launch backs up every unlocked key; merges the restored inventory whenever one was fetched.
  void SyncRemoteItems();
  /// The unlocked keys in order (loads them when needed).
  const std::vector<std::string>& UnlockedKeys();

  // Star points.
  int GetDollStar() const;
  /// Stores and backs up the increase (a decrease is only stored).
  void SetDollStar(int val);
  void InternalSetDollStar(int val);

  // New-item marks.
  void AddNewItem(Category category, int id, const std::string& dollName);
  bool IsNewItem(Category category, int id, std::string& key, const std::string& dollName);
  void RemoveNewItem(const std::string& key);
  /// "{doll}_{category}_{id}", with "general" for no doll.
  static std::string GetNewItemKey(const std::string& dollName, Category category, int id);

  // Privacy and age.
  bool CheckPrivacyPolicy() const;
  void OnAcceptPrivacyPolicyClick();
  bool AgeObtained() const;
  int GetUserAge() const;
  void SaveUserAge(int age);
  /// None when absent; a stored value outside the enumeration also reads as None (with a warning).
  AgeStatus CheckAgeConfirmation() const;
  void OnAgeConfirmation(AgeStatus status);

  // Settings.
  bool CheckLanguages(int& numberInLanguageArray) const;
  void SaveNewLanguageIndex(int index);
  bool GetMusicState() const;
  void SaveMusicState(int state);
  bool GetSoundsState() const;
  void SaveSoundsState(int state);

  // Scheduled notifications, stored in one culture-independent date form.
  /// Entries in stored order; an unreadable entry is skipped with a warning.
  std::vector<ScheduledNotification> GetScheduledNotification() const;
  void SaveScheduledNotification(const std::vector<ScheduledNotification>& notifications);

  // Dates.
  engine::DateTime GetLastEnterGameDate() const;
  /// Not flushed.
  void SaveLastEnterGameDate(engine::DateTime date);

  // Contest, reward and rate-us bookkeeping.
  std::optional<ContestReward> GetLastContestReward() const;
  void SaveLastContestReward(const std::optional<ContestReward>& reward);
  int GetLastContestRewardedWeek() const;
  void SaveLastContestRewardedWeek(int week);
  int GetPendingRewardContestId() const;
  void SavePendingRewardContestId(int id);
  void ClearPendingRewardContestId();
  std::string GetLastRewardedContestId() const;
  void SaveLastRewardedContestId(const std::string& id);
  int GetLastRewardedInstaContestId() const;
  void SetLastRewardedInstaContestId(int id);
  int GetPendingProgressRewardsCount() const;
  void SavePendingProgressRewardsCount(int count);
  int GetRateUsRewardsClimedCount() const;
  void IncrementRateUsRewardsClimedCount();
  bool IsRateUsCompleted() const;
  void SetRateUsCompleted();
  std::optional<ContestSendDollState> GetContestManagerState() const;
  void SaveContestManagerState(const ContestSendDollState& state);
  /// Not flushed.
  void RemoveContestManagerState();

  // Daily tasks.
  std::optional<DailyTasksData> GetDailyTasksState() const;
  /// Not flushed.
  void SaveDailyTasksState(const DailyTasksData& state);

  bool GetBool(const std::string& key, bool defaultValue) const;
  void SetBool(const std::string& key, bool value);

  ::game::DressLikeWinnerData& DressLikeWinnerData() { return dressLikeWinner_; }
  /// Made by Init; null before.
  ::game::GdmStickers* GdmStickers() { return stickers_.get(); }

  /// On: what this store flushes is only asked of the preferences (Preferences::RequestSave), and the
  /// game writes the requests away from its frames; off (the default): each flush writes the file.
  void SetFlushesDeferred(bool deferred) { flushesDeferred_ = deferred; }

 private:
  void LoadUnlockedItems();
  void WriteUnlockedItems();
  void LoadNewItems();
  void SaveNewItems();
  void Flush();

  engine::Preferences* prefs_;
  std::string persistentDataPath_;
  IGameDataManagerRemote* remote_;
  const engine::IClock* clock_;
  bool flushesDeferred_ = false;

  std::optional<UnlockedItems> _unlockedItems;
  std::unique_ptr<::game::GdmStickers> stickers_;
  std::vector<std::string> newItems;
  bool newItemsListLoaded = false;
  ::game::DressLikeWinnerData dressLikeWinner_;
};

}  // namespace game

/*
 * Pins down what GameDataManager keeps and sends: preference keys and value formats, the
 * UnlockedItems.json file and the calls to the remote inventory. Each test has its own folder, a
 * fixed clock and a remote that only records. Some checks read the live preferences, others open
 * the same file a second time to see what was really saved. Many tests plant old or damaged text
 * first and then use the manager, which must convert it, skip it or fall back to a default without
 * throwing.
 */
#include <gtest/gtest.h>

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Keeps single additions and batches apart, so a test can tell the backup of one unlock from the
// upload of everything on a clean launch.
class RecordingRemote final : public IGameDataManagerRemote {
 public:
  void AddItem(const std::string& itemId, int32_t quantity) override { added.emplace_back(itemId, quantity); }
  void AddItems(const std::vector<std::string>& itemsIds) override { batches.push_back(itemsIds); }
  bool IsClearLaunch() const override { return clearLaunch; }
  // Returned by reference so that the manager can empty the inventory once it has merged it.
  std::optional<Inventory>& RestoryItems() override { return restored; }

  std::vector<std::pair<std::string, int32_t>> added;
  std::vector<std::vector<std::string>> batches;
  bool clearLaunch = false;
  std::optional<Inventory> restored;
};

class GameDataManagerTest : public ::testing::Test {
 protected:
  // Some tests search the captured log for the manager's own messages, so logging is switched on
  // for all of them.
  GameDataManagerTest() { DebugLog::SetEnable(true); }

  std::string ItemsFile() const { return folder / "UnlockedItems.json"; }
  // The placeholder tells an absent file from an empty one.
  std::string FileText() const { return engine::Files::ReadAllText(ItemsFile()).value_or("<missing>"); }
  // What another run would read from disk.
  engine::Preferences Reloaded() const { return engine::Preferences(folder / "prefs.json", clock); }

  // Order matters from here down: the preferences need the folder and the clock, and the manager
  // takes all the members above it, so it comes last and is destroyed first.
  game::testing::TempFolder folder;
  // Fixed so that names built from the time can be compared: this moment gives the suffix
  // 20260506-070809.
  engine::ManualClock clock{engine::DateTime(2026, 5, 6, 7, 8, 9, 0, engine::DateTimeKind::Utc)};
  engine::Preferences prefs{folder / "prefs.json", clock};
  RecordingRemote remote;
  GameDataManager gdm{prefs, folder.Path(), remote, clock};
};

// Pet 1 counts as unlocked from memory alone. The first real unlock creates the file with both
// keys, but the remote is told about the new item only.
TEST_F(GameDataManagerTest, DefaultPetIsUnlockedWithoutWritingAFile) {
  EXPECT_TRUE(gdm.IsUnlockItem(Category::pet, 1, ""));
  EXPECT_FALSE(engine::Files::Exists(ItemsFile()));
  gdm.AddUnlockItem(Category::hair, 7, "DollA");
  EXPECT_EQ(FileText(), R"({"unlockedIds":["global_pet_1","DollA_hair_7"]})");
  EXPECT_EQ(remote.added, (std::vector<std::pair<std::string, int32_t>>{{"DollA_hair_7", 1}}));
}

// The old format held bare pet numbers: 2 and 5 become global_pet_2 and global_pet_5, and the
// default pet is added after them. Init converts in memory and leaves the file as it was; the next
// unlock writes the new format.
TEST_F(GameDataManagerTest, LegacyPetIdsAreConvertedAndReachTheFileWithTheNextUnlock) {
  const std::string legacy = R"({"unlockedItems":[2,5]})";
  ASSERT_TRUE(engine::Files::WriteAllText(ItemsFile(), legacy));
  gdm.Init();
  EXPECT_EQ(gdm.UnlockedKeys(), (std::vector<std::string>{"global_pet_2", "global_pet_5", "global_pet_1"}));
  EXPECT_EQ(FileText(), legacy);
  gdm.AddUnlockItem(Category::shoes, 3, "");
  EXPECT_EQ(FileText(), R"({"unlockedIds":["global_pet_2","global_pet_5","global_pet_1","global_shoes_3"]})");
}

// A key is owner, category and id joined by underscores. Without a doll the owner is "global" for
// unlocked items but "general" for new-item marks; using one word for both would make stored keys
// unreachable.
TEST_F(GameDataManagerTest, KeysUseTheOwnerWordsForNoDoll) {
  EXPECT_EQ(GameDataManager::GetUnlockedItemKey("", Category::pet, 1), "global_pet_1");
  EXPECT_EQ(GameDataManager::GetUnlockedItemKey("DollA", Category::hair2, 12), "DollA_hair2_12");
  EXPECT_EQ(GameDataManager::GetNewItemKey("", Category::animation, 4), "general_animation_4");
  std::string key;
  gdm.AddNewItem(Category::bag, 2, "");
  EXPECT_TRUE(gdm.IsNewItem(Category::bag, 2, key, ""));
  EXPECT_EQ(key, "general_bag_2");
}

TEST_F(GameDataManagerTest, SecondUnlockOfTheSameItemWritesAndSendsNothing) {
  gdm.AddUnlockItem(Category::hat, 1, "D");
  // Overwriting the file behind the manager's back reveals any later write: if the marker
  // survives, nothing was saved.
  ASSERT_TRUE(engine::Files::WriteAllText(ItemsFile(), "marker"));
  gdm.AddUnlockItem(Category::hat, 1, "D");
  EXPECT_EQ(FileText(), "marker");
  EXPECT_EQ(remote.added.size(), 1u);
}

// The cut-off text can't be read, so the manager starts again with the default pet alone. The
// unlock then writes a new file, which would destroy the only copy of the old data had it not been
// moved aside first.
TEST_F(GameDataManagerTest, DamagedItemsFileIsKeptAsideNotWrittenOver) {
  ASSERT_TRUE(engine::Files::WriteAllText(ItemsFile(), R"({"unlockedIds":["a",)"));
  engine::ScopedLogCapture log;
  EXPECT_TRUE(gdm.IsUnlockItem(Category::pet, 1, ""));
  EXPECT_FALSE(gdm.IsUnlockItem(Category::hair, 1, ""));
  gdm.AddUnlockItem(Category::hair, 1, "");
  EXPECT_EQ(engine::Files::ReadAllText(ItemsFile() + ".damaged-20260506-070809").value_or(""),
            R"({"unlockedIds":["a",)");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UnlockedItems loading fail"));
}

TEST_F(GameDataManagerTest, NewItemMarksDropRepeatsAndLogTheirChanges) {
  // The manager already exists at this point, so the list has to be read on first use and not at
  // construction.
  prefs.SetString("NEW_ITEMS", R"(["a","b","a"])");
  engine::ScopedLogCapture log;
  std::string key;
  EXPECT_FALSE(gdm.IsNewItem(Category::hair, 1, key, "D"));
  EXPECT_TRUE(log.Contains("[GameDataManager] NewItems: a; b)"));
  gdm.AddNewItem(Category::hair, 1, "D");
  EXPECT_TRUE(log.Contains("[GameDataManager] Add NewItem: D_hair_1 (count=3)"));
  // The repeated "a" is dropped on reading, so the new mark makes the count 3, and the list
  // without the repeat is what gets saved.
  EXPECT_EQ(Reloaded().GetString("NEW_ITEMS"), R"(["a","b","D_hair_1"])");
  gdm.RemoveNewItem("a");
  EXPECT_TRUE(log.Contains("[GameDataManager] Remove NewItem: a (count=2)"));
  log.Clear();
  // Removing an unknown or an empty key changes nothing and must not log a change either.
  gdm.RemoveNewItem("missing");
  gdm.RemoveNewItem("");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Reloaded().GetString("NEW_ITEMS"), R"(["b","D_hair_1"])");
}

// Going from 7 to 10 sends 3, not 10, as the remote adds quantities up. Going down to 5 is saved
// on the device but sends nothing.
TEST_F(GameDataManagerTest, StarBackupSendsOnlyTheIncrease) {
  gdm.SetDollStar(7);
  remote.added.clear();
  gdm.SetDollStar(10);
  EXPECT_EQ(gdm.GetDollStar(), 10);
  EXPECT_EQ(remote.added, (std::vector<std::pair<std::string, int32_t>>{{"global_dollstar", 3}}));
  gdm.SetDollStar(5);
  EXPECT_EQ(Reloaded().GetInt("global_dollstar"), 5);
  EXPECT_EQ(remote.added.size(), 1u);
}

TEST_F(GameDataManagerTest, AFetchedRestoreMergesOnEveryLaunchAndOnlyACleanOneUploadsTheLocalItems) {
  // A start that is not clean fetches the backup only while an earlier restore is still due (a
  // reinstall whose first start could not reach the inventory): that fetch must reach the device too.
  struct Case {
    bool clean;
    bool fetched;
    int storedStars;
    int expectedStars;
    bool expectUnlocked;
  };
  // Stars take the larger of the stored and the fetched number, not their sum: 9 and 12 give 12,
  // 20 and 12 stay 20. With nothing fetched the stored number stands.
  const Case cases[] = {{true, true, 9, 12, true},
                        {true, true, 20, 20, true},
                        {false, true, 9, 12, true},
                        {false, false, 9, 9, false},
                        {true, false, 9, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "clean " << c.clean << ", fetched " << c.fetched << ", stars "
                                      << c.storedStars);
    game::testing::TempFolder run;
    engine::Preferences store(run / "prefs.json", clock);
    RecordingRemote server;
    GameDataManager manager(store, run.Path(), server, clock);
    store.SetInt("global_dollstar", c.storedStars);
    server.clearLaunch = c.clean;
    if (c.fetched) server.restored = IGameDataManagerRemote::Inventory{{"global_dollstar", 12}, {"DollA_hair_7", 1}};
    manager.SyncRemoteItems();
    EXPECT_EQ(manager.GetDollStar(), c.expectedStars);
    EXPECT_EQ(manager.IsUnlockItem(Category::hair, 7, "DollA"), c.expectUnlocked);
    EXPECT_TRUE(server.added.empty());  // raising the stars from a restore sends no backup
    if (c.clean) {
      // The batch holds what the device had before the merge, so the fetched DollA_hair_7 is not
      // sent straight back.
      EXPECT_EQ(server.batches, (std::vector<std::vector<std::string>>{{"global_pet_1"}}));
    } else {
      EXPECT_TRUE(server.batches.empty());
    }
    if (c.fetched) {
      // The inventory is emptied but still present, so "fetched and used up" stays distinct from
      // "never fetched", and a second merge would find nothing.
      EXPECT_TRUE(server.restored.has_value() && server.restored->empty());
      EXPECT_EQ(engine::Files::ReadAllText(run / "UnlockedItems.json").value_or(""),
                R"({"unlockedIds":["global_pet_1","DollA_hair_7"]})");
    }
  }
}

// An entry is date, key and id joined by #, and entries are joined by |. The date has seven
// fraction digits, so 6 milliseconds become .0060000. The image path is not written and reads back
// empty.
TEST_F(GameDataManagerTest, ScheduledNotificationsUseOneFixedDateFormAndSkipBadEntries) {
  const std::vector<ScheduledNotification> list = {
      {engine::DateTime(2026, 12, 24, 18, 0, 0), "reminder", 3, "not stored"},
      {engine::DateTime(2027, 1, 2, 3, 4, 5, 6), "contest", 12, ""}};
  gdm.SaveScheduledNotification(list);
  EXPECT_EQ(Reloaded().GetString("scheduledNotifications"),
            "2026-12-24T18:00:00.0000000#reminder#3|2027-01-02T03:04:05.0060000#contest#12");
  const auto back = gdm.GetScheduledNotification();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].date, list[0].date);
  EXPECT_EQ(back[0].key, "reminder");
  EXPECT_EQ(back[0].id, 3);
  EXPECT_EQ(back[1].date, list[1].date);
  EXPECT_EQ(back[1].imagePath, "");

  // Three entries fail with a warning each: the first for its date form, "short" for its missing
  // id and "k" for an id that is no number. The empty entry between the two bars is passed over
  // silently. The last one is kept although its date has no fraction and a fourth field follows.
  prefs.SetString("scheduledNotifications",
                  "12/24/2026 6:00:00 PM#old#1||2026-01-01T00:00:00#short|2026-02-03T04:05:06#k#x|"
                  "2026-02-03T04:05:06#ok#7#extra");
  engine::ScopedLogCapture log;
  const auto kept = gdm.GetScheduledNotification();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].key, "ok");
  EXPECT_EQ(kept[0].id, 7);
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const auto& line) { return line.level == engine::LogLevel::Warning; }),
            3);
  gdm.SaveScheduledNotification({});
  // The default "x" would come back if the key were gone, so an empty list is stored as empty text
  // and not by removing the key.
  EXPECT_EQ(prefs.GetString("scheduledNotifications", "x"), "");
}

TEST_F(GameDataManagerTest, AgeStatusOutsideTheEnumerationReadsAsNone) {
  EXPECT_EQ(gdm.CheckAgeConfirmation(), AgeStatus::None);
  gdm.OnAgeConfirmation(AgeStatus::More16);
  EXPECT_EQ(gdm.CheckAgeConfirmation(), AgeStatus::More16);
  // Numbers with no matching status must not be cast to the enumeration and handed on; they read
  // as None, and so does a text stored under the same key.
  for (int stored : {7, -1, 3}) {
    prefs.SetInt("age_confirmation", stored);
    EXPECT_EQ(gdm.CheckAgeConfirmation(), AgeStatus::None) << stored;
  }
  prefs.SetString("age_confirmation", "text");
  EXPECT_EQ(gdm.CheckAgeConfirmation(), AgeStatus::None);
}

TEST_F(GameDataManagerTest, StoredDatesReadBackOrAsTheMinimum) {
  const engine::DateTime entered(2026, 2, 3, 4, 5, 6, 7);
  gdm.SaveLastEnterGameDate(entered);
  EXPECT_EQ(prefs.GetString("ENTER_GAME"), std::to_string(entered.Ticks()));
  EXPECT_EQ(gdm.GetLastEnterGameDate(), entered);
  EXPECT_FALSE(Reloaded().HasKey("ENTER_GAME"));  // not flushed
  // The whole text has to be a non-negative number that fits: a trailing space is refused, and the
  // row of nines is too large for 64 bits. Each falls back to the minimum date instead of
  // throwing.
  for (const char* bad : {"letters", "-5", "", "99999999999999999999", "12 "}) {
    prefs.SetString("ENTER_GAME", bad);
    EXPECT_EQ(gdm.GetLastEnterGameDate(), engine::DateTime::MinValue()) << bad;
  }
  gdm.DressLikeWinnerData().SaveLastInitDate(entered);
  EXPECT_EQ(gdm.DressLikeWinnerData().GetLastInitDate(), entered);
}

TEST_F(GameDataManagerTest, SwitchesAndCountersHaveTheirDefaults) {
  int language = -1;
  EXPECT_FALSE(gdm.CheckLanguages(language));
  // The index is set even when the call returns false: it started at -1 and comes back as 0, so a
  // caller can use it either way.
  EXPECT_EQ(language, 0);
  gdm.SaveNewLanguageIndex(4);
  EXPECT_TRUE(gdm.CheckLanguages(language));
  EXPECT_EQ(language, 4);
  EXPECT_TRUE(gdm.GetMusicState());
  gdm.SaveMusicState(0);
  EXPECT_FALSE(gdm.GetMusicState());
  EXPECT_TRUE(gdm.GetSoundsState());
  EXPECT_FALSE(gdm.CheckPrivacyPolicy());
  // Acceptance depends on the stored value, not on the key being there: an explicit 0 still means
  // not accepted.
  prefs.SetInt("privacy_policy_accept", 0);
  EXPECT_FALSE(gdm.CheckPrivacyPolicy());
  gdm.OnAcceptPrivacyPolicyClick();
  EXPECT_TRUE(gdm.CheckPrivacyPolicy());
  EXPECT_FALSE(gdm.AgeObtained());
  EXPECT_EQ(gdm.GetUserAge(), 0);
  gdm.SaveUserAge(12);
  EXPECT_TRUE(gdm.AgeObtained());
  // For the contest numbers -1 means "none", while the last rewarded contest id is a text and uses
  // an empty one.
  EXPECT_EQ(gdm.GetLastContestRewardedWeek(), -1);
  EXPECT_EQ(gdm.GetPendingRewardContestId(), -1);
  gdm.SavePendingRewardContestId(9);
  gdm.ClearPendingRewardContestId();
  EXPECT_FALSE(Reloaded().HasKey("PENDING_REWARD_CONTEST_ID"));
  EXPECT_EQ(gdm.GetLastRewardedContestId(), "");
  gdm.IncrementRateUsRewardsClimedCount();
  gdm.IncrementRateUsRewardsClimedCount();
  EXPECT_EQ(Reloaded().GetInt("RATEUS_REWARDS_CLIMED_COUNT"), 2);
  EXPECT_FALSE(gdm.IsRateUsCompleted());
  gdm.SetRateUsCompleted();
  EXPECT_TRUE(gdm.IsRateUsCompleted());
  EXPECT_TRUE(gdm.GetBool("flag", true));
  gdm.SetBool("flag", false);
  EXPECT_FALSE(gdm.GetBool("flag", true));
  // False is saved as 0 and not by dropping the key; otherwise the default 5 would come back.
  EXPECT_EQ(Reloaded().GetInt("flag", 5), 0);
}

TEST_F(GameDataManagerTest, StoredRecordsUseTheirPlainJsonAndUnreadableOnesReadAsNone) {
  gdm.SaveContestManagerState({5, "http://x/y.png"});
  EXPECT_EQ(Reloaded().GetString("ContestManagerState"), R"({"ContestId":5,"SendDollUrl":"http://x/y.png"})");
  gdm.SaveDailyTasksState({1700000000, {DailyTasksEnum::InstaContest, DailyTasksEnum::DailyChallenge}});
  // The finished tasks are stored as their enumeration numbers, so reordering DailyTasksEnum would
  // change what saved lists mean.
  EXPECT_EQ(prefs.GetString("DAILY_TASKS_STATE"), R"({"unixTime":1700000000,"tasksCompletedList":[3,4]})");
  gdm.SaveLastContestReward(ContestReward{4, 9});
  // Saving no reward leaves the earlier one in place, unlike SaveMyDoll, where an empty value
  // clears the record.
  gdm.SaveLastContestReward(std::nullopt);
  EXPECT_EQ(gdm.GetLastContestReward()->rewardId, 9);

  engine::ScopedLogCapture log;
  // 1e999 is well-formed JSON but too large for any number type, so it has to read as no record,
  // just like broken text.
  prefs.SetString("ContestManagerState", "{\"ContestId\":1e999}");
  EXPECT_EQ(gdm.GetContestManagerState(), std::nullopt);
  prefs.SetString("ContestManagerState", "{broken");
  EXPECT_EQ(gdm.GetContestManagerState(), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ContestManagerState data loading fail: "));
  prefs.SetString("DAILY_TASKS_STATE", "");
  EXPECT_EQ(gdm.GetDailyTasksState(), std::nullopt);
  prefs.SetString("DAILY_TASKS_STATE", R"({"unixTime":"x"})");
  EXPECT_EQ(gdm.GetDailyTasksState(), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DailyTasks data loading fail: "));
  gdm.RemoveContestManagerState();
  EXPECT_FALSE(prefs.HasKey("ContestManagerState"));
}

TEST_F(GameDataManagerTest, DressLikeWinnerAndStickerStateRoundTrip) {
  DressLikeWinnerData& dlw = gdm.DressLikeWinnerData();
  EXPECT_EQ(dlw.GetMyDoll(), std::nullopt);
  dlw.SaveMyDoll(DollData("Winner"));
  EXPECT_EQ(dlw.GetMyDoll()->DollName(), "Winner");
  // Clearing stores an empty text under the key, and reading that back must give no doll rather
  // than a parse error.
  dlw.SaveMyDoll(std::nullopt);
  EXPECT_EQ(Reloaded().GetString("DLW_MY_DOll", "x"), "");
  EXPECT_EQ(dlw.GetMyDoll(), std::nullopt);
  dlw.SaveUsedExampleUrls({"a", "b"});
  EXPECT_EQ(prefs.GetString("DLW_USED_EXAMPLE_URLS"), R"(["a","b"])");
  EXPECT_EQ(dlw.GetUsedExampleUrls(), (std::vector<std::string>{"a", "b"}));
  prefs.SetString("DLW_USED_EXAMPLE_URLS", "");
  EXPECT_TRUE(dlw.GetUsedExampleUrls().empty());

  // The sticker part exists only after Init, so callers that may run earlier have to check for
  // null.
  EXPECT_EQ(gdm.GdmStickers(), nullptr);
  gdm.Init();
  ASSERT_NE(gdm.GdmStickers(), nullptr);
  // The map's key is not written on its own: the JSON is a plain list, and loading takes the key
  // from each entry's setName.
  gdm.GdmStickers()->SaveProgressData({{"set10", {"set10", 2, "QUJD", true}}});
  EXPECT_EQ(prefs.GetString("stickers_progress"),
            R"({"data":[{"setName":"set10","stars":2,"dollStateB64":"QUJD","getted":true}]})");
  EXPECT_EQ(gdm.GdmStickers()->LoadProgressData().at("set10").stars, 2);
  // Valid JSON of the wrong shape, a list where an object belongs, counts as no progress.
  prefs.SetString("stickers_progress", "[]");
  EXPECT_TRUE(gdm.GdmStickers()->LoadProgressData().empty());
}

}  // namespace
}  // namespace game

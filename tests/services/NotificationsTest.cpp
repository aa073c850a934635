/*
 * These tests drive the notifications manager and its helpers through whole scenarios: a config, a
 * server time or a number of frames goes in, and the calls to the device service, the manager's
 * list and the saved copy are checked. The manager tests share a fixture whose clock, storage and
 * frames move only when a test moves them, so dates can be compared exactly. Two of them reopen
 * the device to play the next start of the program. The last three tests leave the manager out and
 * check the cache file names, the desktop service that shows due notifications, and the notifier
 * without a session bus.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "services/notifications/DesktopNotificationService.h"
#include "services/notifications/NotificationsManager.h"
#include "tests/services/ServicesFixture.h"

namespace game {
namespace {

// The device's service, recording what is scheduled and cancelled.
class RecordingService final : public ILocalNotificationService {
 public:
  engine::Task<void> RegisterChannelAndAskPermission() override {
    // Counts calls so that a test can tell one registration from repeated ones; finishing at once
    // means the caller never waits here.
    ++registered;
    co_return;
  }
  int Schedule(engine::DateTime date, const NotificationData& data) override {
    // Ids start at 100 and are not reused, so scheduling the same notification again shows up as a
    // new id.
    const int id = nextId++;
    scheduled[id] = {date, data};
    return id;
  }
  void Cancel(int id) override {
    // The id is recorded even when nothing is scheduled under it, because some tests cancel ids
    // that came from the saved list. The erase keeps the map equal to what the device would still
    // hold.
    cancelled.push_back(id);
    scheduled.erase(id);
  }
  void SetReceivedHandler(std::function<void(int)> handler) override { received = std::move(handler); }

  // Ordered by id, and ids only grow, so begin() is the oldest entry still scheduled.
  std::map<int, std::pair<engine::DateTime, NotificationData>> scheduled;
  std::vector<int> cancelled;
  std::function<void(int)> received;
  int registered = 0;
  int nextId = 100;
};

// Builds a config with the given records and two languages, 10 for English and 34 for Spanish.
// English has a text for each key the tests expect to see, made from the key itself ("title
// sale"), so a title shows which key it came from. Spanish has new_doll alone, which leaves the
// other keys to the fallback.
NotificationsConfig Config(std::vector<SerializableScheduledNotification> records) {
  NotificationsConfig config;
  config.scheduledNotification = std::move(records);
  LanguageWithConfigList english{10, {}};
  for (const char* key : {"new_doll", "sale", "notification.comeBack7", "notification.comeBack30",
                          "notification.contest.status.0", "notification.contest.status.1"}) {
    english.configsList.push_back({key, std::string("title ") + key, std::string("body ") + key});
  }
  LanguageWithConfigList spanish{34, {{"new_doll", "título", "cuerpo"}}};
  config.notificationsConfigs = {english, spanish};
  return config;
}

class NotificationsTest : public ::testing::Test {
 protected:
  // The constructor body runs after the members below are initialised, so Make can already use the
  // device and the service.
  NotificationsTest() { Make(); }

  void Make() {
    // The old manager goes first; assigning alone would build the new one while the old one still
    // existed. The service is kept, so its ids and its cancelled list run on across a second Make.
    manager.reset();
    manager = std::make_unique<AndroidNotificationsManager>(
        NotificationsManagerServices{.gameData = device.data.get(),
                                     .clock = &device.clock,
                                     .isInitialDownload = [this] { return configsIn; },
                                     .applicationQuitting = {}},
        service);
  }
  std::vector<std::string> Keys(const std::vector<ScheduledNotification>& list) {
    std::vector<std::string> keys;
    for (const auto& n : list) keys.push_back(n.key);
    return keys;
  }
  engine::DateTime Local(int day, int hour) const { return engine::DateTime(2026, 12, day, hour, 0, 0, 0); }

  testing::ServicesDevice device;
  RecordingService service;
  // Read through the callback at each call, so a test can flip it after the manager is built and
  // the manager sees the change.
  bool configsIn = false;
  // Declared last and so destroyed first, while the device and the service it refers to still
  // exist.
  std::unique_ptr<AndroidNotificationsManager> manager;
};

TEST_F(NotificationsTest, FutureRecordsAreScheduledOncePastOnesAndUnreadableOnesAreSkipped) {
  // Of the four records the first and the last survive. The last one stands behind two skipped
  // records, which shows that a bad record does not end the pass over the list.
  manager->OnDownloadNotificationConfig(Config({{"2026-12-30 18:00:00", "new_doll", "", false},
                                                {"2026-12-27T11:00:00", "sale", "", false},  // already past
                                                {"30.12.2026 18:00", "sale", "", false},     // not ISO-8601
                                                {"2026-12-31T10:00:00Z", "sale", "", false}}));
  EXPECT_TRUE(manager->isInicialised());
  EXPECT_EQ(Keys(manager->ScheduledNotificationsList()), (std::vector<std::string>{"new_doll", "sale"}));
  ASSERT_EQ(service.scheduled.size(), 2u);
  EXPECT_EQ(service.scheduled.begin()->second.first, Local(30, 18));
  EXPECT_EQ(service.scheduled.begin()->second.second.title, "title new_doll");
  // Stored in the invariant ISO form, and read back the same on the next start.
  const std::string stored = device.prefs->GetString("scheduledNotifications", "");
  // A saved entry holds the date with seven fraction digits, the key and the id, joined by '#'.
  // Changing this layout would break the reading of lists already saved on devices.
  EXPECT_NE(stored.find("2026-12-30T18:00:00.0000000#new_doll#100"), std::string::npos) << stored;

  // The same config on the next start schedules nothing new and keeps the ids.
  device.Reopen();
  // This service also counts from 100, so the id checked at the end could not by itself tell a
  // kept entry from a new one. The empty scheduled map is what proves that Schedule was not
  // called.
  RecordingService next;
  AndroidNotificationsManager again(NotificationsManagerServices{.gameData = device.data.get(),
                                                                 .clock = &device.clock,
                                                                 .isInitialDownload = {},
                                                                 .applicationQuitting = {}},
                                    next);
  again.OnDownloadNotificationConfig(
      Config({{"2026-12-30 18:00:00", "new_doll", "", false}, {"2026-12-31T10:00:00Z", "sale", "", false}}));
  EXPECT_TRUE(next.scheduled.empty());
  EXPECT_TRUE(next.cancelled.empty());
  ASSERT_EQ(again.ScheduledNotificationsList().size(), 2u);
  EXPECT_EQ(again.ScheduledNotificationsList()[0].id, 100);
}

// The ids are 100 for new_doll and 101 for sale. After the clock moves, 100 lies in the past and
// leaves the list with no Cancel call, while 101 no longer matches its record's date, so it is
// cancelled and scheduled again for the 30th.
TEST_F(NotificationsTest, AChangedDateIsCancelledAndRescheduledAndFiredEntriesAreDroppedWithoutACancel) {
  manager->OnDownloadNotificationConfig(
      Config({{"2026-12-28 18:00:00", "new_doll", "", false}, {"2026-12-29 18:00:00", "sale", "", false}}));
  ASSERT_EQ(service.scheduled.size(), 2u);
  // Two days later the first has fired; the second record moved a day.
  device.clock.SetUtcNow(engine::DateTime(2026, 12, 28, 20, 0, 0, 0, engine::DateTimeKind::Utc));
  manager->OnDownloadNotificationConfig(
      Config({{"2026-12-28 18:00:00", "new_doll", "", false}, {"2026-12-30 18:00:00", "sale", "", false}}));
  EXPECT_EQ(service.cancelled, (std::vector<int>{101}));
  ASSERT_EQ(manager->ScheduledNotificationsList().size(), 1u);
  EXPECT_EQ(manager->ScheduledNotificationsList()[0].date, Local(30, 18));
}

TEST_F(NotificationsTest, TheSavedListIsReadBeforeTheFirstConfigSoItIsNeverOverwrittenUnread) {
  // Ids 7 and 8 are written to storage only, not passed to the service, so an empty scheduled map
  // later means that the manager scheduled nothing.
  device.data->SaveScheduledNotification({{Local(30, 18), "new_doll", 7, {}}, {Local(31, 9), "gone", 8, {}}});
  device.Reopen();
  Make();
  // The config arrives before the back end's set-up reads the list.
  manager->OnDownloadNotificationConfig(Config({{"2026-12-30 18:00:00", "new_doll", "", false}}));
  // Had the manager taken its list as empty, new_doll would have been scheduled again as 100, and
  // 8 would have stayed with the device with nobody left to cancel it.
  EXPECT_TRUE(service.scheduled.empty());
  EXPECT_EQ(service.cancelled, (std::vector<int>{8}));
  ASSERT_EQ(manager->ScheduledNotificationsList().size(), 1u);
  EXPECT_EQ(manager->ScheduledNotificationsList()[0].id, 7);
}

TEST_F(NotificationsTest, RemindersFollowTheStartupConfigsAndAreRemadeEveryMinuteWithNewIds) {
  manager->OnDownloadNotificationConfig(Config({}));
  manager->InitNotifications();
  // Registration does not wait for the startup configs, but the reminders do: ten frames with the
  // flag down give one registration and no entries.
  device.frames.Step(10);
  EXPECT_EQ(service.registered, 1);
  EXPECT_TRUE(manager->ScheduledNotificationsList().empty());
  configsIn = true;
  device.frames.Step(2);
  EXPECT_EQ(Keys(manager->ScheduledNotificationsList()),
            (std::vector<std::string>{"notification.comeBack7", "notification.comeBack30"}));
  const auto first = manager->ScheduledNotificationsList();
  // The seven-day reminder lies 7 * 86400 = 604800 seconds ahead. The comparison is exact, so the
  // clock must not move between the scheduling and this line.
  EXPECT_EQ(service.scheduled.at(first[0].id).first, device.clock.LocalNow().AddSeconds(7 * 86400.0));
  // 3660 frames, which is 61 seconds at sixty frames a second, just enough to pass the one-minute
  // mark.
  device.frames.Step(61 * 60);
  const auto later = manager->ScheduledNotificationsList();
  ASSERT_EQ(later.size(), 2u);
  EXPECT_NE(later[0].id, first[0].id);
  EXPECT_NE(std::find(service.cancelled.begin(), service.cancelled.end(), first[0].id),
            service.cancelled.end());
  // Two entries, not four: the first pair was cancelled when the second was made. The next line
  // checks that the saved list was brought along too, since the following start relies on it.
  EXPECT_EQ(service.scheduled.size(), 2u);
  EXPECT_EQ(Keys(device.data->GetScheduledNotification()), Keys(later));
}

TEST_F(NotificationsTest,
       AMissingLanguageFallsBackToEnglishAndAKeyWithoutTextIsSkippedWithoutStoppingTheLoop) {
  // The record without a text comes first, so the second one is reached only if the loop carries
  // on past it.
  NotificationsConfig config = Config({{"2026-12-30 18:00:00", "no_text_anywhere", "", false},
                                       {"2026-12-30 19:00:00", "new_doll", "", false}});
  manager->OnDownloadNotificationConfig(config);
  EXPECT_EQ(Keys(manager->ScheduledNotificationsList()), (std::vector<std::string>{"new_doll"}));
  // English text for a language the config lacks; the language's own text when it has one.
  EXPECT_EQ(manager->SetNotificationData("sale", 14)->title, "title sale");
  EXPECT_EQ(manager->SetNotificationData("new_doll", 34)->title, "título");
  EXPECT_EQ(manager->SetNotificationData("sale", 34)->title, "title sale");
  // With no text in the asked language or in English the result is empty, so callers must test it
  // before reading a title.
  EXPECT_FALSE(manager->SetNotificationData("no_text_anywhere", 10));

  // A config without reminder texts leaves the loop running: the texts of a later config are used.
  manager->OnDownloadNotificationConfig(NotificationsConfig{});
  configsIn = true;
  manager->InitNotifications();
  device.frames.Step(3);
  EXPECT_TRUE(manager->ScheduledNotificationsList().empty());
  manager->OnDownloadNotificationConfig(Config({}));
  // The reminder loop has already made its empty round, so the new texts are picked up only at the
  // next one, a minute later.
  device.frames.Step(61 * 60);
  EXPECT_EQ(Keys(manager->ScheduledNotificationsList()),
            (std::vector<std::string>{"notification.comeBack7", "notification.comeBack30"}));
}

// Status 0 announces phase 1, and both 1 and -1 announce phase 0. A player who is not a contestant
// gets no entry, whatever the status in that case would have named.
TEST_F(NotificationsTest, TheContestNoticeNamesTheNextPhaseAndOnlyAnEntrantGetsOne) {
  struct Case {
    ContestStatus status;
    bool contestant;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {static_cast<ContestStatus>(0), true, {"notification.contest.status.1"}},
      {static_cast<ContestStatus>(1), true, {"notification.contest.status.0"}},
      {static_cast<ContestStatus>(-1), true, {"notification.contest.status.0"}},
      {static_cast<ContestStatus>(0), false, {}},
  };
  for (const Case& c : cases) {
    // A new manager for each case, because the server time must reach one that has not yet had its
    // first config.
    Make();
    manager->OnGetServerTime(3600, c.status, c.contestant);
    // It waits for the first config.
    manager->OnDownloadNotificationConfig(Config({}));
    device.frames.Step(2);
    EXPECT_EQ(Keys(manager->ScheduledNotificationsList()), c.keys);
    if (!c.keys.empty()) {
      // The first argument of OnGetServerTime is a number of seconds from now, not a moment in
      // time.
      EXPECT_EQ(manager->ScheduledNotificationsList()[0].date, device.clock.LocalNow().AddSeconds(3600));
    }
  }
}

TEST_F(NotificationsTest, APictureInTheCacheReschedulesItsNotificationWithIt) {
  // The roots are static state and must be set before a path is asked for.
  UrlCacheFiles::Init(device.root + "/persistent", device.root + "/cache");
  const std::string url = "https://cdn.test/notifications/new_doll.png";
  const std::string picture = UrlCacheFiles::PersistentFileFor("notifications", url);
  ASSERT_TRUE(engine::Files::WriteAllBytes(picture, std::vector<uint8_t>{1, 2, 3}));
  // The record carries the same url that named the file above; a different one would lead to
  // another path and the picture would not be found.
  manager->OnDownloadNotificationConfig(Config({{"2026-12-30 18:00:00", "new_doll", url, false}}));
  ASSERT_EQ(service.scheduled.size(), 1u);
  // The file is already on disk, yet the first scheduling leaves the picture out. It is attached
  // only when OnDownloadImages runs, by cancelling 100 and scheduling again, so one entry remains.
  EXPECT_EQ(service.scheduled.begin()->second.second.picturePath, "");
  manager->OnDownloadImages();
  ASSERT_EQ(service.scheduled.size(), 1u);
  EXPECT_EQ(service.scheduled.begin()->second.second.picturePath, picture);
  EXPECT_EQ(service.cancelled, (std::vector<int>{100}));
}

// The first two addresses differ only in the host and the third only in its query, so a name made
// from the last path part alone would let them overwrite each other.
TEST(UrlCacheFilesTest, TheWholeAddressNamesTheFileSoNoHostOrPathLeavesOrSharesIt) {
  UrlCacheFiles::Init("/data/persistent", "/data/cache");
  const std::string a = UrlCacheFiles::CacheFileFor("crosspromo", "https://one.test/promo/video.mp4");
  const std::string b = UrlCacheFiles::CacheFileFor("crosspromo", "https://two.test/promo/video.mp4");
  const std::string c = UrlCacheFiles::CacheFileFor("crosspromo", "https://one.test/promo/video.mp4?v=2");
  const std::string climbing = UrlCacheFiles::CacheFileFor("crosspromo", "https://one.test/../../etc/passwd");
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  for (const std::string& path : {a, b, c, climbing}) {
    EXPECT_TRUE(path.starts_with("/data/cache/crosspromo/")) << path;
    EXPECT_EQ(path.find("..", 1), std::string::npos) << path;
  }
  EXPECT_TRUE(a.ends_with(".mp4"));
  // The last part of this address has no extension, so the name is exactly 32 characters with
  // nothing of the address's own path in it. The .mp4 above shows that an extension is kept when
  // there is one.
  EXPECT_TRUE(climbing.size() == std::string("/data/cache/crosspromo/").size() + 32);
  // A blank address gives an empty path, which callers must treat as no file.
  EXPECT_EQ(UrlCacheFiles::CacheFileFor("crosspromo", "  "), "");
}

// Three entries are due after 60, 3600 and 30 seconds, and the last is cancelled. At 12:02, 120
// seconds on, the cancelled one would be due as well, so a count of 1 shows that the cancel held.
// The second call returns 0 because a shown entry leaves the pending list.
TEST(DesktopNotificationServiceTest, ADueNotificationIsShownOnceAndReportedAsReceived) {
  struct Shown final : engine::IDesktopNotifier {
    bool Show(const std::string& title, const std::string& body, const std::string& icon) override {
      lines.push_back(title + "|" + body + "|" + icon);
      return true;
    }
    std::vector<std::string> lines;
  } notifier;
  engine::ManualClock clock(engine::DateTime(2026, 12, 27, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  DesktopNotificationService service(notifier, clock);
  std::vector<int> received;
  service.SetReceivedHandler([&](int id) { received.push_back(id); });
  const int soon = service.Schedule(clock.LocalNow().AddSeconds(60), {"Soon", "body", ""});
  const int later = service.Schedule(clock.LocalNow().AddSeconds(3600), {"Later", "b", "/p.png"});
  const int cancelled = service.Schedule(clock.LocalNow().AddSeconds(30), {"Never", "b", ""});
  service.Cancel(cancelled);
  EXPECT_EQ(service.ShowDue(), 0);
  clock.SetUtcNow(engine::DateTime(2026, 12, 27, 12, 2, 0, 0, engine::DateTimeKind::Utc));
  EXPECT_EQ(service.ShowDue(), 1);
  EXPECT_EQ(service.ShowDue(), 0);
  EXPECT_EQ(notifier.lines, (std::vector<std::string>{"Soon|body|"}));
  EXPECT_EQ(received, (std::vector<int>{soon}));
  ASSERT_EQ(service.PendingNotifications().size(), 1u);
  EXPECT_EQ(service.PendingNotifications()[0].id, later);
}

TEST(DesktopNotifierTest, WithoutASessionBusANotificationIsOnlyLogged) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied before the variable is removed, since the pointer from getenv may no longer be valid
  // after the environment changes.
  const std::string keep = saved != nullptr ? saved : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  engine::ScopedLogCapture log;
  engine::LibnotifyNotifier notifier("test");
  EXPECT_FALSE(notifier.Show("Title", "Body", ""));
  EXPECT_TRUE(log.Contains("notification: Title: Body"));
  // Restored only if it was set before, so that later tests in the same process find the
  // environment as it was.
  if (saved != nullptr) ::setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

}  // namespace
}  // namespace game

/*
 * Feeds JSON text straight into the loaders' OnSuccessDownload and checks the records they keep
 * and what they send over the event bus. Only the notification pictures go through the fake web,
 * because the texts are handed over directly. The fixture supplies a clock that stands still, so
 * release dates are judged against a known moment. The bus and the loaders' web pointer are static
 * state, which is why both are reset around each test.
 */
#include <gtest/gtest.h>

#include "content/configs/NamedConfigLoaders.h"
#include "content/configs/NotificationLoader.h"
#include "content/services/ContentServices.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Platform.h"
#include "foundation/platform/UrlCacheFiles.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

// Keeps a copy of each config it is sent, so a test can count deliveries and inspect them after
// the loader's call has returned.
class ContestProbe : public IContestManager {
 public:
  bool enableContest() const override { return true; }
  void SetContestConfig(const game::ContestConfig& config) override { received.push_back(config); }
  std::vector<game::ContestConfig> received;
};

class NotificationsProbe : public INotificationsContentListener {
 public:
  void OnDownloadNotificationConfig(const NotificationsConfig& config) override { configs.push_back(config); }
  void OnDownloadImages() override { ++imagesDone; }
  std::vector<NotificationsConfig> configs;
  int imagesDone = 0;
};

// SetWeb is static and is given the address of a fixture member, so TearDown passes nullptr before
// that member goes away. The bus is reset on both sides, so a subscriber left by one test cannot
// receive another's events.
class NamedConfigsTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    EventBus::ResetForTests();
    DebugLog::SetEnable(true);
    AbstractTextLoader::SetWeb(&web_);
    PlatformServices services;
    services.clock = &clock_;
    platform_ = MakePlatform(PlatformEnum::PlayMarket, services);
  }
  void TearDown() override {
    AbstractTextLoader::SetWeb(nullptr);
    EventBus::ResetForTests();
    ContentFixture::TearDown();
  }
  // This is "now" for the release date cases. It is declared before platform_, which is built with
  // its address, so the platform is destroyed first.
  engine::ManualClock clock_{engine::DateTime(2024, 5, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc)};
  std::unique_ptr<Platform> platform_;
};

TEST_F(NamedConfigsTest, DollsAndDatesDatedLaterThanNowAreDropped) {
  struct Case {
    std::string releaseDate;
    bool kept;
  };
  // Now is 2024-05-01 10:00:00. A date equal to now is kept and one a minute later is dropped, so
  // the limit is strictly later than now. An empty or unreadable date does not hide the entry.
  const std::vector<Case> cases = {{"2024-05-01 10:00:00", true},  {"2024-05-01 10:01", false},
                                   {"2024-04-30", true},           {"2024-05-02", false},
                                   {"", true},                     {"soon", true},
                                   {"2024-05-01T09:59:59", true},  {"2030-01-01", false}};
  // Both lists give row i the id "d" plus i, so one expected list serves dolls and dates alike:
  // d0, d2, d4, d5 and d6.
  std::string dolls = R"({"dolls":[)";
  std::string dates = R"({"datingCoolDown":"1.00:00:00","datingChallenges":[)";
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string sep = i == 0 ? "" : ",";
    dolls += sep + R"({"dollName":"d)" + std::to_string(i) + R"(","releaseDate":")" + cases[i].releaseDate + "\"}";
    dates += sep + R"({"datingId":"d)" + std::to_string(i) + R"(","releaseDate":")" + cases[i].releaseDate + "\"}";
  }
  dolls += "]}";
  dates += "]}";
  DollListLoader dollList([] {}, [] {}, platform_.get());
  dollList.OnSuccessDownload(dolls);
  DailyChallengeListLoader dating([] {}, [] {}, platform_.get());
  dating.OnSuccessDownload(dates);
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].kept) expected.push_back("d" + std::to_string(i));
  }
  std::vector<std::string> keptDolls, keptDates;
  for (const auto& d : dollList.DollsResources()->dolls) keptDolls.push_back(d.dollName);
  for (const auto& d : dating.DailyChallengesResources()->datingChallenges) keptDates.push_back(d.datingId);
  EXPECT_EQ(keptDolls, expected);
  EXPECT_EQ(keptDates, expected);
  // The text "1.00:00:00" reads as days, then hours, minutes and seconds, hence exactly one day.
  EXPECT_EQ(dating.DailyChallengesResources()->DatingCoolDown, engine::TimeSpan::FromDays(1));
}

TEST_F(NamedConfigsTest, AConfigThatDoesNotParseLeavesAnEmptyRecordAndTheLoaderLoaded) {
  engine::ScopedLogCapture log;
  // Wrong in two ways: the closing brace is absent, and each key holds a value of the wrong type.
  // One text can therefore be given to all five loaders.
  const std::string broken = R"({"dolls": 7, "dollSetList": "x", "contestRewards": {}, "languages": 3)";
  DollListLoader dolls([] {}, [] {}, platform_.get());
  AdditionalItemsListLoader items([] {}, [] {});
  DollSetConfigLoader sets([] {}, [] {});
  ContestConfigLoader contest([] {}, [] {});
  LocalizationOverrideLoader overrides([] {}, [] {});
  for (AbstractTextLoader* loader : std::vector<AbstractTextLoader*>{&dolls, &items, &sets, &contest, &overrides}) {
    loader->OnSuccessDownload(broken);
    EXPECT_TRUE(loader->IsSuccessDownload());
  }
  // What "empty" means differs by loader. Dolls and contest rewards are empty lists inside a
  // record, pets and doll sets are unset fields inside a record, and the language override has no
  // record at all.
  ASSERT_TRUE(dolls.DollsResources());
  EXPECT_TRUE(dolls.DollsResources()->dolls.empty());
  ASSERT_TRUE(items.AdditionalItemsConfig());
  EXPECT_FALSE(items.AdditionalItemsConfig()->pets);
  ASSERT_TRUE(sets.Config);
  EXPECT_FALSE(sets.Config->dollSetList);
  ASSERT_TRUE(contest.ContestConfig());
  EXPECT_TRUE(contest.ContestConfig()->contestRewards.empty());
  EXPECT_FALSE(overrides.ServerLanguagesOverride);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to parse doll sets config: "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ContestConfigLoader: error in parsing config. Exception - "));
}

// The probe must subscribe before the text is handed over. The config is expected as soon as
// OnSuccessDownload returns, with no frames stepped in between, so delivery has to be synchronous.
TEST_F(NamedConfigsTest, TheContestRewardsReachTheContestManager) {
  ContestProbe contest;
  EventBus::Subscribe(&contest);
  ContestConfigLoader loader([] {}, [] {});
  loader.OnSuccessDownload(R"({"contestRewards":[{"contestId":3,"rewardId":7}]})");
  ASSERT_EQ(contest.received.size(), 1u);
  ASSERT_EQ(contest.received[0].contestRewards.size(), 1u);
  EXPECT_EQ(contest.received[0].contestRewards[0].rewardId, 7);
  EventBus::Unsubscribe(&contest);
}

TEST_F(NamedConfigsTest, NotificationTextsUnderTheOlderKeyAndPicturesOneAtATime) {
  NotificationsProbe probe;
  EventBus::Subscribe(&probe);
  // A real encoded picture is needed because the fake web decodes the bytes when a texture is
  // asked for. The other address is left out of the table and so gets the 404 answer.
  web_.Serve("http://img.test/a.png", engine::Texture::Create(2, 2, {1, 2, 3, 255})->EncodeToPNG());
  NotificationLoader loader([] {}, [] {});
  loader.OnSuccessDownload(R"({"scheduledNotification":[
      {"date":"2024-05-02","key":"a","imagePath":"http://img.test/a.png"},
      {"date":"2024-05-03","key":"b","imagePath":""},
      {"date":"2024-05-04","key":"c","imagePath":"http://img.test/missing.png"}],
      "configs":[{"language":10,"configsList":[{"key":"a","header":"Hi","description":"Come back"}]}]})");
  // The JSON calls the text list "configs", yet it must arrive in notificationsConfigs. It is
  // delivered before any picture is requested.
  ASSERT_EQ(probe.configs.size(), 1u);
  ASSERT_EQ(probe.configs[0].notificationsConfigs.size(), 1u);
  EXPECT_EQ(probe.configs[0].notificationsConfigs[0].configsList[0].header, "Hi");
  engine::ScopedLogCapture log;
  auto images = loader.LoadNotificationImages();
  Finish(images);
  EXPECT_TRUE(loader.IsImagesLoaded());
  // The listener is told once for the whole batch, even though one of the pictures failed.
  EXPECT_EQ(probe.imagesDone, 1);
  // Entry b has an empty path and causes no request; the other two are requested in schedule
  // order.
  EXPECT_EQ(web_.Requests(), (std::vector<std::string>{"http://img.test/a.png", "http://img.test/missing.png"}));
  EXPECT_TRUE(web_.Details()[0].asTexture);
  EXPECT_EQ(web_.Details()[0].caching, ContentCaching::LocalFirst);
  // Named after the whole address, so two hosts never share a picture.
  EXPECT_EQ(web_.Details()[0].cachePath, UrlCacheFiles::PersistentFileFor("notifications", "http://img.test/a.png"));
  const auto& scheduled = loader.Config()->scheduledNotification;
  EXPECT_TRUE(scheduled[0].IsSuccessLoadImage);
  EXPECT_FALSE(scheduled[2].IsSuccessLoadImage);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "http://img.test/missing.png load fail"));
  EventBus::Unsubscribe(&probe);
}

}  // namespace
}  // namespace game

// The start-up downloads of the generated sample content through the real web asset loader and curl,
// once from the local game-server double on loopback and once straight from the files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/Hash128.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "tests/e2e/content/SampleContentHost.h"
#include "tests/e2e/content/StartupChainHarness.h"
#include "tools/gameserver/GameServerDouble.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

// Well above a run on a busy machine; the chain's own waits are game time, passed in frames.
constexpr std::chrono::seconds kRunLimit{60};

// Gives each test its own content folder, an optional server double and one harness. ServedPaths
// needs ServeOverLoopback to have run, and the cache and report checks need harness_ to be set.
// The content must be generated before the harness runs, with the same base address in both.
class StartupDownloadsE2eTest : public ::testing::Test {
 protected:
  // The process id and the test name keep runs side by side out of each other's folder; what a
  // former process with the same id left behind is removed.
  StartupDownloadsE2eTest()
      : root_(fs::temp_directory_path() /
              ("content-e2e-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(root_);
  }
  ~StartupDownloadsE2eTest() override {
    if (server_) server_->Stop();
    // The overload with an error code does not throw for file system errors, which would end the
    // program if they left a destructor.
    std::error_code error;
    fs::remove_all(root_, error);
  }

  std::string Out() const { return (root_ / "content").string(); }
  std::string Host() const { return Out() + "/host"; }

  /// Starts the double on a free port serving the host folder, then generates the content for it.
  void ServeOverLoopback() {
    gameserver::GameServerOptions options;
    options.contentDir = Host();
    server_ = std::make_unique<gameserver::GameServerDouble>(options);
    // The port is known only once the server runs, and the generated configs carry the full
    // address, so the server starts before the folder it serves exists.
    ASSERT_TRUE(server_->Start());
    ASSERT_TRUE(server_->BaseUrl().starts_with("http://127.0.0.1:"));
    const auto made = SampleContentHost::Make(Out(), server_->BaseUrl());
    ASSERT_TRUE(made) << made.Message();
    harness_ = std::make_unique<StartupChainHarness>((root_ / "device").string(), Out() + "/streaming",
                                                     server_->BaseUrl() + "/config/main.json",
                                                     server_->BaseUrl() + "/bundles");
  }

  /// The GET paths the double saw, oldest first.
  std::vector<std::string> ServedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server_->Recorder().Requests()) {
      if (request.method == "GET") paths.push_back(request.path);
    }
    return paths;
  }

  /// The requests against the expected order: the main config first, the other configs side by side in
  /// any order, then exactly the rest.
  static void ExpectOrder(const std::vector<std::string>& paths, const SampleContentHost::ExpectedRequests& expected) {
    const size_t parallel = expected.parallelConfigs.size();
    // Asserted because the iterator ranges below need at least this many entries. With 8
    // side-by-side configs, index 0 is the main config, 1 to 8 are compared without order but with
    // repeats counted, and from 9 on the order must match.
    ASSERT_EQ(paths.size(), 1 + parallel + expected.afterConfigs.size());
    EXPECT_EQ(paths.front(), expected.mainConfig);
    EXPECT_EQ(std::multiset<std::string>(paths.begin() + 1, paths.begin() + 1 + static_cast<long>(parallel)),
              std::multiset<std::string>(expected.parallelConfigs.begin(), expected.parallelConfigs.end()));
    EXPECT_EQ(std::vector<std::string>(paths.begin() + 1 + static_cast<long>(parallel), paths.end()),
              expected.afterConfigs);
  }

  /// Every bundle of the doll is in the download cache at the version her config gives.
  void ExpectDollCached(const std::string& dollName, bool cached) {
    auto text = engine::Files::ReadAllText(Host() + "/config/dollsList.json");
    ASSERT_TRUE(text);
    const auto list = engine::ParseJson(*text);
    ASSERT_TRUE(list);
    for (const auto& doll : (*list)["dolls"]) {
      if (doll["dollName"] != dollName) continue;
      for (const auto& info : doll["dollNamesWithVersion"]) {
        auto hash = engine::Hash128::Parse(info["hash128"].get<std::string>());
        ASSERT_TRUE(hash);
        const std::string name = info["name"].get<std::string>();
        EXPECT_EQ(harness_->Cache().IsCached(name, *hash), cached) << name;
      }
      return;
    }
    // Reached only when no entry has this name; without it a misspelt name would pass with nothing
    // checked.
    ADD_FAILURE() << "no doll " << dollName;
  }

  /// What every run that reached its end has told the game, the dolls aside.
  void ExpectTheRestReported() {
    const ChainReports& reports = harness_->Reports();
    EXPECT_TRUE(DownloadManager::IsInitialDownload());
    EXPECT_EQ(reports.contestRewards, 4u);
    EXPECT_GT(reports.dates, 0u);
    EXPECT_FALSE(reports.petsListed.empty());
    // Comparing whole vectors demands that the pets are reported loaded in list order, with none
    // left out or repeated.
    EXPECT_EQ(reports.petsLoaded, reports.petsListed);
    EXPECT_FALSE(reports.animations.empty());
    EXPECT_FALSE(reports.dollSets.empty());
    EXPECT_TRUE(reports.notificationImagesDone);
    EXPECT_TRUE(harness_->Manager().Notifications()->IsImagesLoaded());
  }

  fs::path root_;
  std::unique_ptr<gameserver::GameServerDouble> server_;
  // Declared last, so it is destroyed before the server it downloads from.
  std::unique_ptr<StartupChainHarness> harness_;
};

TEST_F(StartupDownloadsE2eTest, OverLoopbackEveryDollLoadsAndTheHostIsAskedInTheChainsOrder) {
  ServeOverLoopback();
  const std::vector<std::string> dolls = SampleContentHost::DollNames(Host());
  ASSERT_GE(dolls.size(), 6u);
  // Set before Run because the chain gets the list through dollsOnStart; these two get no
  // placeholder.
  harness_->Reports().startDolls = {dolls[0], dolls[1]};
  engine::ScopedLogCapture log;
  ASSERT_TRUE(harness_->Run(kRunLimit));
  ASSERT_NO_THROW(harness_->Rethrow());

  ExpectOrder(ServedPaths(), SampleContentHost::Expected(Host()));
  EXPECT_EQ(harness_->Urls().size(), ServedPaths().size()) << "every download reached the host once";
  EXPECT_EQ(DownloadManager::ReadyDollsNames(), dolls);
  for (const auto& doll : dolls) ExpectDollCached(doll, true);
  std::vector<std::string> menu;
  // The dolls outside the start list first get placeholders, then all dolls are replaced in list
  // order. Six dolls give 4 placeholders, 2 start replacements and 4 placeholder replacements, 10
  // entries in all.
  for (size_t i = 2; i < dolls.size(); ++i) menu.push_back("placeholder " + dolls[i]);
  menu.push_back("replace start " + dolls[0]);
  menu.push_back("replace start " + dolls[1]);
  for (size_t i = 2; i < dolls.size(); ++i) menu.push_back("replace placeholder " + dolls[i]);
  EXPECT_EQ(harness_->Reports().menu, menu);
  EXPECT_EQ(harness_->Progress().counts["DollAssetsLoader"], static_cast<int>(dolls.size()));
  EXPECT_EQ(harness_->Progress().completed["DollAssetsLoader"], static_cast<int>(dolls.size()));
  ExpectTheRestReported();
  for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

// With no server to record requests, the order is taken from the URLs the content loaders asked
// for.
TEST_F(StartupDownloadsE2eTest, FromFilesTheChainReadsTheSameFilesInTheSameOrder) {
  const std::string base = "file://" + Host();
  const auto made = SampleContentHost::Make(Out(), base);
  ASSERT_TRUE(made) << made.Message();
  harness_ = std::make_unique<StartupChainHarness>((root_ / "device").string(), Out() + "/streaming",
                                                   base + "/config/main.json", base + "/bundles");
  const std::vector<std::string> dolls = SampleContentHost::DollNames(Host());
  ASSERT_TRUE(harness_->Run(kRunLimit));
  ASSERT_NO_THROW(harness_->Rethrow());

  std::vector<std::string> paths;
  for (const std::string& url : harness_->Urls()) {
    ASSERT_TRUE(url.starts_with(base)) << url;
    // Cutting off the base leaves the form the server records, such as /config/main.json, so one
    // expectation serves both sources.
    paths.push_back(url.substr(base.size()));
  }
  ExpectOrder(paths, SampleContentHost::Expected(Host()));
  EXPECT_EQ(DownloadManager::ReadyDollsNames(), dolls);
  for (const auto& doll : dolls) ExpectDollCached(doll, true);
  ExpectTheRestReported();
}

TEST_F(StartupDownloadsE2eTest, ADollWhoseBundleIsMissingIsTriedThreeTimesAndSkippedWhileTheRestLoad) {
  ServeOverLoopback();
  const std::vector<std::string> dolls = SampleContentHost::DollNames(Host());
  ASSERT_GE(dolls.size(), 6u);
  const std::string failing = dolls[3];
  const std::string missingBundle = failing + "dressup";
  // Removed after the configs were written, so they still list the bundle while the server has no
  // file for it. The assert also catches a wrong folder or extension, because remove returns false
  // when nothing was there.
  ASSERT_TRUE(fs::remove(Host() + "/bundles/dollsdressup/" + missingBundle + ".dsb"));
  engine::ScopedLogCapture log;
  ASSERT_TRUE(harness_->Run(kRunLimit));
  ASSERT_NO_THROW(harness_->Rethrow());

  // The missing path is expected three times in a row, the rest of that doll's bundles not at all.
  ExpectOrder(ServedPaths(), SampleContentHost::Expected(Host(), missingBundle, 3));
  std::vector<std::string> ready = dolls;
  ready.erase(ready.begin() + 3);
  EXPECT_EQ(DownloadManager::ReadyDollsNames(), ready);
  // The first two failures announce waits of 5 and 10 seconds, which add up to the 15 checked
  // below; the third leaves no attempt, and the doll is given up with the warning.
  EXPECT_TRUE(log.Contains("Predownloading '" + missingBundle + "' failed. Try again after 5 seconds. Attempts left: 2"));
  EXPECT_TRUE(log.Contains("Predownloading '" + missingBundle + "' failed. Try again after 10 seconds. Attempts left: 1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "predownlaoding fail for " + failing));
  EXPECT_GE(harness_->Driver().Time(), 15.0) << "the waits between the attempts pass in game time";
  const auto& menu = harness_->Reports().menu;
  // No start dolls are set in this test, so each doll gets a placeholder; the failing doll's is
  // never replaced.
  EXPECT_NE(std::find(menu.begin(), menu.end(), "placeholder " + failing), menu.end());
  EXPECT_EQ(std::find(menu.begin(), menu.end(), "replace placeholder " + failing), menu.end());
  EXPECT_EQ(harness_->Progress().completed["DollAssetsLoader"], static_cast<int>(dolls.size()) - 1);
  for (size_t i = 0; i < dolls.size(); ++i) {
    // The failing doll is left out, since bundles of hers listed before the missing one may be
    // cached.
    if (i != 3) ExpectDollCached(dolls[i], true);
  }
  ExpectTheRestReported();
}

}  // namespace
}  // namespace game::e2e

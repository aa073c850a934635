// What a device keeps across starts when things go wrong around it: a reinstall whose first start is
// offline, a file the game cannot write, a server that answers with something else than a config. The
// headless game on the sample content, against the game-server double on loopback.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/screens/ScreenController.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

std::string Joined(const engine::ScopedLogCapture& log) {
  std::string all;
  for (const auto& line : log.Lines()) all += line.text + "\n";
  return all;
}

class DeviceDataE2eTest : public ::testing::Test {
 protected:
  static fs::path Root() { return fs::temp_directory_path() / ("game-device-e2e-" + std::to_string(::getpid())); }

  static void SetUpTestSuite() {
    content_ = new ServedContent(Root());
    const engine::Status started = content_->Start();
    if (!started) {
      ADD_FAILURE() << started.Message();
      delete content_;
      content_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
  }

  void SetUp() override {
    ASSERT_NE(content_, nullptr) << "the served content did not start";
    device_ = (Root() / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    fs::remove_all(device_);
    options_ = content_->OptionsFor(device_);
    Server().Recorder().Clear();
    Server().Failures().Clear();
    StoreEarlierPrivacyAnswers(options_, 15);
  }
  void TearDown() override {
    if (content_ != nullptr) {
      Server().Failures().Clear();
      // Every test's device has the same identity on the server: the next test starts from no backup.
      const std::string id = ReadPreferences(options_).value("remoteuserid", std::string());
      if (!id.empty()) Server().Users().SetInventory(id, {});
    }
    std::error_code ignored;
    fs::remove_all(device_, ignored);
  }

  static gameserver::GameServerDouble& Server() { return content_->Server(); }

  /// Runs one start to its end; true when it reached the main menu without an error.
  static bool RunToTheMainMenu(GameLaunch& game) {
    const bool ended = game.RunUntil([&] { return game.StartupFinished() && game.DownloadsDone(); });
    EXPECT_TRUE(ended) << "the start-up did not end";
    EXPECT_EQ(game.StartupError(), "");
    EXPECT_TRUE(game.AllWasLoaded());
    EXPECT_EQ(game.Scene().screens->CurrentScreen(), game.Scene().mainMenuScreen);
    return ended && game.AllWasLoaded();
  }

  std::string UnlockedItemsText() const {
    return engine::Files::ReadAllText(options_.paths.persistentData + "/UnlockedItems.json").value_or("<none>");
  }

  static ServedContent* content_;
  std::string device_;
  GameSceneOptions options_;
};

ServedContent* DeviceDataE2eTest::content_ = nullptr;

TEST_F(DeviceDataE2eTest, TheBackupOfAReinstallWhoseFirstStartWasOfflineReachesTheDeviceOnTheNextStart) {
  const std::string item = content_->Dolls().front() + "_hair_3";
  {
    // The first start after the reinstall cannot reach the game server.
    Server().FailEndpoint("/get_user.php", 503);
    GameLaunch first(options_);
    ASSERT_TRUE(RunToTheMainMenu(first));
  }
  const engine::Json afterFirst = ReadPreferences(options_);
  const std::string id = afterFirst.value("remoteuserid", std::string());
  ASSERT_FALSE(id.empty()) << afterFirst.dump();
  EXPECT_EQ(afterFirst.value("remoterestorepending", 0), 1) << afterFirst.dump();
  EXPECT_EQ(afterFirst.value("global_dollstar", 0), 0);

  // What the earlier install had backed up under the same device's identity.
  Server().Failures().Clear();
  Server().Users().SetInventory(id, {{"global_dollstar", 40}, {item, 1}});
  {
    GameLaunch second(options_);
    ASSERT_TRUE(RunToTheMainMenu(second));
  }
  const engine::Json afterSecond = ReadPreferences(options_);
  EXPECT_EQ(afterSecond.value("global_dollstar", 0), 40) << afterSecond.dump();
  EXPECT_FALSE(afterSecond.contains("remoterestorepending")) << afterSecond.dump();
  EXPECT_EQ(afterSecond.value("remoteuserid", std::string()), id);
  EXPECT_NE(UnlockedItemsText().find('"' + item + '"'), std::string::npos) << UnlockedItemsText();
}

TEST_F(DeviceDataE2eTest, AnUnlockedItemsFileThatCannotBeWrittenStillLetsTheStartUpReachTheMainMenu) {
  {
    GameLaunch first(options_);
    ASSERT_TRUE(RunToTheMainMenu(first));
  }
  // A clean start (the identity gone) with a backup to restore, and a folder where the file goes.
  engine::Json prefs = ReadPreferences(options_);
  const std::string id = prefs.value("remoteuserid", std::string());
  ASSERT_FALSE(id.empty());
  prefs.erase("remoteuserid");
  ASSERT_TRUE(engine::Files::WriteAllText(options_.paths.preferencesFile, prefs.dump()));
  Server().Users().SetInventory(id, {{"global_dollstar", 25}});
  fs::remove(options_.paths.persistentData + "/UnlockedItems.json");
  fs::create_directories(options_.paths.persistentData + "/UnlockedItems.json/in-the-way");

  engine::ScopedLogCapture log;
  GameLaunch second(options_);
  ASSERT_TRUE(RunToTheMainMenu(second));
  EXPECT_TRUE(log.Contains("[GManager] The restored items could not be written")) << Joined(log);
  EXPECT_EQ(ReadPreferences(options_).value("global_dollstar", 0), 25);
}

TEST_F(DeviceDataE2eTest, AReplyThatIsNotAConfigLeavesTheCachedConfigAndTheGameStartsOnIt) {
  {
    GameLaunch first(options_);
    ASSERT_TRUE(RunToTheMainMenu(first));
  }
  std::string cached;
  for (const auto& entry : fs::recursive_directory_iterator(device_)) {
    if (entry.is_regular_file() && entry.path().filename() == "main.json") cached = entry.path().string();
  }
  ASSERT_FALSE(cached.empty()) << "the first start kept no copy of the main config";
  const std::string good = engine::Files::ReadAllText(cached).value_or("");
  ASSERT_FALSE(good.empty());

  // A captive portal: every address answers 200 with its sign-in page.
  Server().FailEndpoint("/config/main.json", 200, "<html><body>Sign in to the hotel wifi</body></html>");
  {
    GameLaunch portal(options_);
    ASSERT_TRUE(RunToTheMainMenu(portal));
  }
  EXPECT_EQ(engine::Files::ReadAllText(cached).value_or(""), good);

  // Offline afterwards: the kept copy still starts the game.
  Server().Failures().Clear();
  Server().FailEndpoint("/config/main.json", 503);
  GameLaunch offline(options_);
  ASSERT_TRUE(RunToTheMainMenu(offline));
  EXPECT_EQ(engine::Files::ReadAllText(cached).value_or(""), good);
}

TEST_F(DeviceDataE2eTest, UnfinishedWritesOfAKilledRunAreGoneOnceTheGameStarts) {
  const std::vector<std::string> left = {options_.paths.preferencesFile + ".tmp-1-7",
                                         options_.paths.persistentData + "/saves/dollsSave.json.tmp-1-2",
                                         options_.paths.persistentData + "/UnlockedItems.json.tmp-99999-0",
                                         options_.paths.temporaryCache + "/bundles/doll.dsb.12.part"};
  for (const std::string& file : left) ASSERT_TRUE(engine::Files::WriteAllText(file, "half"));
  ASSERT_TRUE(engine::Files::WriteAllText(options_.paths.persistentData + "/saves/keep.json", "{}"));
  GameLaunch game(options_);
  for (const std::string& file : left) EXPECT_FALSE(engine::Files::Exists(file)) << file;
  EXPECT_TRUE(engine::Files::Exists(options_.paths.persistentData + "/saves/keep.json"));
  ASSERT_TRUE(RunToTheMainMenu(game));
}

}  // namespace
}  // namespace game::e2e

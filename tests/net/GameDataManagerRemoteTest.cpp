/*
 * Plays through successive starts of the game to check the player's remote id and the restore of
 * backed-up items. The id is derived from device and edition and stored in the preferences;
 * startup registers it and, while a restore is pending, reads the inventory. StartRun acts as a
 * restart: it reads the preferences file again and clears the manager's static run state, while
 * the fake server keeps its scripts and history. Whatever a later start still knows about the
 * player must therefore have gone through that file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "net/GameDataManagerRemote.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using testing::NetTest;

constexpr const char* kUserUrl = "http://api.test/get_user.php";
constexpr const char* kInventoryUrl = "http://api.test/get_inventory.php";
constexpr const char* kAddUrl = "http://api.test/add_inventory.php";
// A registration that succeeds; days_in_play is 3 so a test can tell that the record was really
// read.
constexpr const char* kUserOk = R"({"returnCode":0,"message":"","data":{"avatar":"a","segment":"new","segmentDescription":"",)"
                                R"("flags":{"is_mega_pay":false,"is_active_now":true,"is_frequent_buyer":false,"is_established":false,"days_in_play":3}}})";

class RemoteTest : public NetTest {
 protected:
  RemoteTest() { StartRun("device-1234", "Glimmer"); }
  // The manager's state is static and holds a plain pointer to preferences_. This body runs before
  // the members are destroyed, so the pointer is dropped while its target still exists.
  ~RemoteTest() override { GameDataManagerRemote::Configure({}); }

  // A new start of the game: preferences read again from the file, run state forgotten.
  void StartRun(const std::string& device, const std::string& edition) {
    // This destroys the object the manager was last given, so Configure has to follow before the
    // manager uses its preferences again.
    preferences_ = std::make_unique<engine::Preferences>(Path("prefs.json"), clock_);
    GameDataManagerRemote::ResetRunState();
    GameDataManagerRemote::Configure({preferences_.get(), device, edition, "PlayMarket",
                                      [] { return std::make_pair(std::string("af-7"), std::string()); }});
  }
  void RunStartup() {
    auto task = GameDataManagerRemote::StartupAndRestory();
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsSucceeded());
  }

  engine::ManualClock clock_;
  std::unique_ptr<engine::Preferences> preferences_;
};

TEST_F(RemoteTest, IdIsMadeOnceAndIsTheSameForTheSameDeviceAndEdition) {
  const std::string id = GameDataManagerRemote::GetAndSaveRemoteUserID();
  EXPECT_TRUE(GameDataManagerRemote::IsClearLaunch());
  EXPECT_EQ(preferences_->GetString("remoteuserid"), id);
  // "device-1234" is 11 bytes: one cipher block, 24 Base64 characters.
  EXPECT_EQ(id.size(), 24u);
  EXPECT_TRUE(engine::Crypto::Base64Decode(id).has_value());

  // Same device after a restart: the id now comes from the file instead of being made, which is
  // why the launch no longer counts as clean.
  StartRun("device-1234", "Glimmer");
  EXPECT_EQ(GameDataManagerRemote::GetAndSaveRemoteUserID(), id);
  EXPECT_FALSE(GameDataManagerRemote::IsClearLaunch()) << "a stored id is no clean launch";

  // Removing the id makes the next request derive it anew. Device and edition are unchanged, so
  // the text is equal, but the launch counts as clean again.
  GameDataManagerRemote::RemoveRemoteUserID();
  EXPECT_FALSE(preferences_->HasKey("remoteuserid"));
  EXPECT_EQ(GameDataManagerRemote::GetAndSaveRemoteUserID(), id);
  EXPECT_TRUE(GameDataManagerRemote::IsClearLaunch());

  StartRun("device-1234", "Dastel");
  // The file still holds the id of the earlier edition, and a stored id wins over a new one, so it
  // has to go before the comparison means anything.
  GameDataManagerRemote::RemoveRemoteUserID();
  EXPECT_NE(GameDataManagerRemote::GetAndSaveRemoteUserID(), id) << "another edition has another key";
  StartRun("device-9999", "Glimmer");
  GameDataManagerRemote::RemoveRemoteUserID();
  EXPECT_NE(GameDataManagerRemote::GetAndSaveRemoteUserID(), id);
}

TEST_F(RemoteTest, StoredEmptyTextCountsAsNoId) {
  // The key exists here, so a test for its presence alone would take the empty text for an id.
  preferences_->SetString("remoteuserid", "");
  const std::string id = GameDataManagerRemote::GetAndSaveRemoteUserID();
  EXPECT_FALSE(id.empty());
  EXPECT_TRUE(GameDataManagerRemote::IsClearLaunch());
}

TEST_F(RemoteTest, KeyTextIsPaddedWithNulOrCutToSixteen) {
  // Twelve characters plus the seven of the lower-case edition name make 19, more than the 16 the
  // cipher key takes.
  EXPECT_EQ(GameDataManagerRemote::GetHWEncrKey().size(), 12u + std::string("glimmer").size());
  // The length is given because a string built from the literal alone would end at the first NUL;
  // 5 letters and 11 NULs make 16.
  EXPECT_EQ(GameDataManagerRemote::SimpleEncrypt("abc", "short"),
            GameDataManagerRemote::SimpleEncrypt("abc", std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16)));
  EXPECT_EQ(GameDataManagerRemote::SimpleEncrypt("abc", "0123456789abcdefTAIL"),
            GameDataManagerRemote::SimpleEncrypt("abc", "0123456789abcdef"));
  // Differs only in the sixteenth character, which shows that the cut comes after it and not
  // before.
  EXPECT_NE(GameDataManagerRemote::SimpleEncrypt("abc", "0123456789abcdeX"),
            GameDataManagerRemote::SimpleEncrypt("abc", "0123456789abcdef"));
  // 16 bytes of plain text take two blocks: 32 bytes, 44 Base64 characters.
  EXPECT_EQ(GameDataManagerRemote::SimpleEncrypt(std::string(16, 'x'), "k").size(), 44u);
}

// The reply lists global_pet_1 twice, with 1 and then 4. The later entry replaces the earlier one,
// so the result is 4 and not the sum of 5. A finished restore also clears the pending mark.
TEST_F(RemoteTest, CleanLaunchRegistersThenRestoresKeepingTheLaterQuantity) {
  fake_.Script(engine::HttpMethod::Post, kUserUrl, FakeHttpTransport::Reply::Ok(kUserOk));
  fake_.Script(engine::HttpMethod::Post, kInventoryUrl,
               FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"data":{"items":[{"inventory_id":"global_pet_1","quantity":1},)"
                                            R"({"inventory_id":"global_dollstar","quantity":12},{"inventory_id":"global_pet_1","quantity":4}]}})"));
  RunStartup();
  ASSERT_TRUE(GameDataManagerRemote::UserRemote().has_value());
  EXPECT_EQ(GameDataManagerRemote::UserRemote()->flags.days_in_play, 3);
  ASSERT_TRUE(GameDataManagerRemote::RestoryItems().has_value());
  EXPECT_EQ(GameDataManagerRemote::RestoryItems()->at("global_pet_1"), 4);
  EXPECT_EQ(GameDataManagerRemote::RestoryItems()->at("global_dollstar"), 12);
  EXPECT_FALSE(GameDataManagerRemote::IsRestorePending());
  // The registration carried the attribution id and no empty analytics id.
  const auto sent = fake_.SentTo(engine::HttpMethod::Post, kUserUrl);
  const auto& form = std::get<engine::HttpMultipartBody>(sent[0].request.body);
  ASSERT_EQ(form.parts.size(), 5u);
  EXPECT_EQ(form.parts[4].name, "apflyer_user_id");
}

// In each case the id is removed, so the next start makes it again and registers anew. The server
// error carries a perfectly good body, which shows that the HTTP status decides first. None of the
// failures goes on to read the inventory.
TEST_F(RemoteTest, FailedRegistrationDeletesTheIdAndStillCompletes) {
  struct Case {
    const char* name;
    FakeHttpTransport::Reply reply;
  };
  const Case cases[] = {
      {"200 without a body", FakeHttpTransport::Reply::Ok("")},
      {"200 with a broken body", FakeHttpTransport::Reply::Ok("{oops")},
      {"negative status", FakeHttpTransport::Reply::Ok(R"({"returnCode":-1})")},
      {"server error", FakeHttpTransport::Reply::Status(500, kUserOk)},
      {"time-out", FakeHttpTransport::Reply::Failure(engine::HttpOutcome::TimedOut, "slow")},
  };
  for (const Case& c : cases) {
    StartRun("device-1234", "Glimmer");
    fake_.ScriptOnce(engine::HttpMethod::Post, kUserUrl, c.reply);
    RunStartup();
    EXPECT_FALSE(preferences_->HasKey("remoteuserid")) << c.name;
    EXPECT_FALSE(GameDataManagerRemote::RestoryItems().has_value()) << c.name;
  }
  EXPECT_TRUE(fake_.SentTo(engine::HttpMethod::Post, kInventoryUrl).empty());
}

TEST_F(RemoteTest, WithoutAServerAddressNothingIsSentAndTheIdentityStaysAcrossStarts) {
  // Replaces the fixture's configuration with an empty address. As no call is made, none can fail,
  // and the id is kept rather than deleted as after a failed registration.
  APIWrapper::Configure({&fake_, "", "com.test.salon", "1.2.3"});
  RunStartup();
  const std::string id = preferences_->GetString("remoteuserid");
  EXPECT_FALSE(id.empty());
  EXPECT_TRUE(GameDataManagerRemote::IsClearLaunch());
  EXPECT_TRUE(GameDataManagerRemote::IsRestorePending()) << "the backup waits for a start with a server";
  // Only the very first start is clean; the pending mark has to outlive the restarts by itself,
  // through the preferences.
  for (int start = 0; start < 3; ++start) {
    StartRun("device-1234", "Glimmer");
    RunStartup();
    EXPECT_EQ(preferences_->GetString("remoteuserid"), id) << "start " << start;
    EXPECT_FALSE(GameDataManagerRemote::IsClearLaunch()) << "start " << start;
    EXPECT_TRUE(GameDataManagerRemote::IsRestorePending()) << "start " << start;
  }
  EXPECT_TRUE(fake_.Sent().empty());
}

TEST_F(RemoteTest, ABackupIsNotLostWhenTheFirstStartCannotRestore) {
  // First start of a clean install: the registration fails, and an item backup made in the same run
  // stores the id again, so the next start is no longer "clean".
  fake_.ScriptOnce(engine::HttpMethod::Post, kUserUrl, FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "offline"));
  fake_.Script(engine::HttpMethod::Post, kAddUrl, FakeHttpTransport::Reply::Ok(R"({"returnCode":0})"));
  RunStartup();
  GameDataManagerRemote::AddItem("global_pet_2", 1);
  // AddItem hands back no task to wait for, so the driver is stepped to let the backup run.
  driver_.Step(2);
  EXPECT_TRUE(preferences_->HasKey("remoteuserid"));
  EXPECT_TRUE(GameDataManagerRemote::IsRestorePending());

  // Second start: registration works, but the inventory read fails: still pending.
  StartRun("device-1234", "Glimmer");
  // Script keeps answering, so this reply also serves the registrations of the third and fourth
  // starts; the failing inventory reply below is used once.
  fake_.Script(engine::HttpMethod::Post, kUserUrl, FakeHttpTransport::Reply::Ok(kUserOk));
  fake_.ScriptOnce(engine::HttpMethod::Post, kInventoryUrl, FakeHttpTransport::Reply::Status(500));
  RunStartup();
  EXPECT_FALSE(GameDataManagerRemote::IsClearLaunch());
  EXPECT_FALSE(GameDataManagerRemote::RestoryItems().has_value());
  EXPECT_TRUE(GameDataManagerRemote::IsRestorePending());

  // Third start: the restore succeeds and the mark goes.
  StartRun("device-1234", "Glimmer");
  fake_.ScriptOnce(engine::HttpMethod::Post, kInventoryUrl,
                   FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"data":{"items":[{"inventory_id":"global_pet_7","quantity":1}]}})"));
  RunStartup();
  ASSERT_TRUE(GameDataManagerRemote::RestoryItems().has_value());
  EXPECT_EQ(GameDataManagerRemote::RestoryItems()->count("global_pet_7"), 1u);
  EXPECT_FALSE(GameDataManagerRemote::IsRestorePending());

  // Fourth start: nothing is pending, so no inventory read.
  StartRun("device-1234", "Glimmer");
  // The fake keeps its history across starts, so the count is taken first and compared after the
  // startup.
  const auto reads = fake_.SentTo(engine::HttpMethod::Post, kInventoryUrl).size();
  RunStartup();
  EXPECT_EQ(fake_.SentTo(engine::HttpMethod::Post, kInventoryUrl).size(), reads);
}

// A backup counts as done when the HTTP status is a success and the record's status is not
// negative, so 201 is accepted here, unlike in the weekly contest check. A reply without a record
// warns even with 200.
TEST_F(RemoteTest, OneItemBackupWarnsOnlyWhenTheCallFailed) {
  DebugLog::SetEnable(true);
  struct Case {
    const char* name;
    FakeHttpTransport::Reply reply;
    bool warns;
  };
  const Case cases[] = {
      {"201 with status 0", FakeHttpTransport::Reply::Status(201, R"({"returnCode":0})"), false},
      {"200 with status -1", FakeHttpTransport::Reply::Ok(R"({"returnCode":-1})"), true},
      {"200 without a record", FakeHttpTransport::Reply::Ok(""), true},
      {"no reply", FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "x"), true},
  };
  for (const Case& c : cases) {
    fake_.ScriptOnce(engine::HttpMethod::Post, kAddUrl, c.reply);
    engine::ScopedLogCapture log;
    GameDataManagerRemote::AddItem("global_hair_3", 1);
    driver_.Step(3);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Adding item to remote failed."), c.warns) << c.name;
  }
}

TEST_F(RemoteTest, SecretsNeverReachTheLog) {
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  fake_.Script(engine::HttpMethod::Post, kUserUrl, FakeHttpTransport::Reply::Ok(kUserOk));
  fake_.Script(engine::HttpMethod::Post, kInventoryUrl, FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"data":{"items":[]}})"));
  RunStartup();
  const std::string key = GameDataManagerRemote::GetHWEncrKey();
  // Only the first 12 characters are searched for, so a line holding the key cut short is caught
  // as well.
  const std::string prefix = key.substr(0, 12);
  // Without any captured line the loop would check nothing and the test would pass empty.
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(prefix), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace game

// The real client (curl transport, frame-pumped) against the local game-server double on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/async/testing/FrameDriver.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "net/APIWrapper.h"
#include "net/ContestUploadToken.h"
#include "net/SafeLocalPathStorage.h"
#include "net/GameDataManagerRemote.h"
#include "net/WebAssetLoader.h"
#include "tests/net/NetTestSupport.h"
#include "tools/gameserver/GameServerDouble.h"

namespace game {
namespace {

// Runs the static client classes against a server started on a fresh temporary root for each test.
// The driver's update hook pumps the transport, so an exchange moves forward while a test steps
// frames, mostly through Finish and Await. Tests seed or inspect the server object directly and
// compare that with what the client reports. Server time comes from nowMs_, which a test moves to
// reach another contest stage. The client classes keep static state, so the constructor resets and
// configures them and the destructor configures them as empty.
class NetE2eTest : public ::testing::Test {
 protected:
  // Order matters: the content directory is made before the server that serves it, and the server
  // is started before BaseUrl() is handed to APIWrapper.
  NetE2eTest() : root_(testing::MakeTempRoot("net-e2e")) {
    SafeLocalPathStorage::Init(engine::AppPaths::FromDataRoot(root_), PlatformEnum::PlayMarket, "");
    std::filesystem::create_directories(root_ + "/content/configs");
    gameserver::GameServerOptions options;
    options.contentDir = root_ + "/content";
    // The server reads this on every clock query, so a later store to nowMs_ takes effect without
    // a restart. The value is atomic because the query may come from another thread.
    options.clockMs = [this] { return nowMs_.load(); };
    server_ = std::make_unique<gameserver::GameServerDouble>(options);
    EXPECT_TRUE(server_->Start());
    driver_.GetHooks().update = [this] { transport_.Pump(); };
    WebAssetLoader::ResetForTests();
    WebAssetLoader::Configure({&transport_, root_ + "/cache"});
    APIWrapper::ResetForTests();
    APIWrapper::Configure({&transport_, server_->BaseUrl(), "com.test.salon", "1.0.0"});
    NewRun();
  }
  // The body runs before the members are destroyed, so the static classes are given empty settings
  // while transport_ and preferences_, whose addresses they were given, still exist. The
  // error_code overload keeps a failed cleanup from throwing out of a destructor.
  ~NetE2eTest() override {
    server_->Stop();
    GameDataManagerRemote::Configure({});
    WebAssetLoader::Configure({});
    APIWrapper::Configure({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Stands for a new launch of the game: run state is reset and preferences are opened again from
  // the same path. The server and its users stay, so a second call in one test meets the data of
  // the first.
  void NewRun() {
    preferences_ = std::make_unique<engine::Preferences>(root_ + "/prefs.json", clock_);
    GameDataManagerRemote::ResetRunState();
    GameDataManagerRemote::Configure({preferences_.get(), "e2e-device-0001", "Tolvek", "PlayMarket", nullptr});
  }

  // Steps frames until the task is done, bounded by wall-clock time (the exchanges are real).
  template <class T>
  bool Finish(const engine::Task<T>& task, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // The limit uses steady_clock, so moving nowMs_ neither shortens nor extends it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) driver_.Step();
    return task.IsCompleted();
  }
  template <class T>
  ApiResult<T> Await(engine::Task<ApiResult<T>> task) {
    // EXPECT is used because a fatal ASSERT needs a function that returns void.
    EXPECT_TRUE(Finish(task));
    return task.GetResult();
  }
  std::string Id() { return GameDataManagerRemote::GetAndSaveRemoteUserID(); }

  std::string root_;
  // Milliseconds; the instant contest schedule divides this by 1000 to get seconds.
  std::atomic<std::int64_t> nowMs_{1'800'000'000'000};
  std::unique_ptr<gameserver::GameServerDouble> server_;
  engine::CurlTransport transport_;
  // Declared after transport_, so it is destroyed first and its hook cannot outlive the transport
  // it pumps.
  engine::testing::FrameDriver driver_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Preferences> preferences_;
};

TEST_F(NetE2eTest, RegistrationBackupAndRestoreAfterAReinstall) {
  auto startup = GameDataManagerRemote::StartupAndRestory();
  ASSERT_TRUE(Finish(startup));
  const std::string id = Id();
  ASSERT_TRUE(server_->Users().User(id).has_value()) << "the double knows the registered player";
  ASSERT_TRUE(GameDataManagerRemote::UserRemote().has_value());

  // The same item is sent twice on purpose: 1 + 1 must add up to 2 on the server, not overwrite to
  // 1.
  GameDataManagerRemote::AddItem("global_pet_1", 1);
  GameDataManagerRemote::AddItem("global_pet_1", 1);
  GameDataManagerRemote::AddItems({"tolvek_hair_3", "global_dollstar"});
  // The additions are separate exchanges that may arrive in any order: wait for all of them.
  auto allArrived = [&] {
    return server_->Users().Quantity(id, "global_pet_1") >= 2 && server_->Users().Quantity(id, "tolvek_hair_3") >= 1 &&
           server_->Users().Quantity(id, "global_dollstar") >= 1;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!allArrived() && std::chrono::steady_clock::now() < end) driver_.Step();
  // The wait above accepts larger quantities, so a few extra frames give a surplus delivery time
  // to show before the exact comparisons.
  driver_.Step(5);
  EXPECT_EQ(server_->Users().Quantity(id, "global_pet_1"), 2);
  EXPECT_EQ(server_->Users().Quantity(id, "tolvek_hair_3"), 1);

  // Reinstall: the preferences are gone, the device and edition are the same.
  std::filesystem::remove(root_ + "/prefs.json");
  // Must follow the removal of the file, so that the new preferences start without the saved data.
  NewRun();
  auto restart = GameDataManagerRemote::StartupAndRestory();
  ASSERT_TRUE(Finish(restart));
  EXPECT_EQ(Id(), id);
  // Presence is asserted first because at() throws on a missing key.
  ASSERT_TRUE(GameDataManagerRemote::RestoryItems().has_value());
  ASSERT_TRUE(GameDataManagerRemote::RestoryItems()->contains("global_pet_1"));
  ASSERT_TRUE(GameDataManagerRemote::RestoryItems()->contains("tolvek_hair_3"));
  EXPECT_EQ(GameDataManagerRemote::RestoryItems()->at("global_pet_1"), 2);
  EXPECT_EQ(GameDataManagerRemote::RestoryItems()->at("tolvek_hair_3"), 1);
  EXPECT_FALSE(GameDataManagerRemote::IsRestorePending());
}

TEST_F(NetE2eTest, WeeklyContestUploadWithItsTokenAndVotes) {
  server_->Weekly().SetPhase({7, gameserver::WeeklyPhase::Preparation, nowMs_ + 3'600'000});
  auto time = Await(APIWrapper::GetServerTimeFashingContest(Id()));
  ASSERT_TRUE(APIWrapper::IsContestCallSuccessful(time));
  EXPECT_EQ(time.second->Data().Id(), 7);

  auto picture = engine::Texture::Create(24, 24, {10, 200, 30, 255});
  // Red reaches 23 * 9 = 207 at the last pixel, so the cast to a byte loses nothing.
  for (int x = 0; x < 24; ++x) picture->SetPixel32(x, x, {static_cast<std::uint8_t>(x * 9), 0, 0, 255});
  const auto png = picture->EncodeToPNG();
  ASSERT_GT(png.size(), 110u);
  auto sent = Await(APIWrapper::SendDollFashingContest(Id(), png, ContestUploadToken::Compute(png), 33));
  ASSERT_TRUE(APIWrapper::IsContestCallSuccessful(sent)) << static_cast<int>(sent.first);
  EXPECT_GT(sent.second->Data().ParticipantId(), 0);

  // Only the token differs from the accepted call above.
  auto forged = Await(APIWrapper::SendDollFashingContest(Id(), png, std::string(32, '0'), 33));
  EXPECT_FALSE(APIWrapper::IsContestCallSuccessful(forged)) << "a wrong token is refused";

  server_->Weekly().SetPhase({7, gameserver::WeeklyPhase::Active, nowMs_ + 3'600'000});
  // Another entry is placed straight on the server, so the vote goes to a participant other than
  // the caller.
  const std::int32_t other = server_->Weekly().AddContestant({7, "", testing::BytesText(png), "", 0, 12});
  auto vote = Await(APIWrapper::VoteFashingContest(Id(), other, false));
  EXPECT_EQ(vote.first, ResponceCode::OK);
  ASSERT_TRUE(vote.second.has_value());
  // Stays -1 if the entry is not listed, which cannot pass for a score of 0 or 1.
  int score = -1;
  for (const auto& entry : server_->Weekly().Contestants(7)) {
    if (entry.participantId == other) score = entry.score;
  }
  EXPECT_EQ(score, 1);
}

TEST_F(NetE2eTest, InstantContestCallsFollowTheSchedule) {
  const std::int64_t now = nowMs_ / 1000;
  // Offsets are in seconds from now. The test visits 0, 120 and 230, which fall in the spans -10
  // to 100, 110 to 200 and 200 to 260.
  server_->Instant().Schedule({0, now - 10, now + 100, now + 110, now + 200, now + 260, 3});
  auto info = Await(APIWrapper::GetInstaContestPrepeareInfo(Id()));
  ASSERT_EQ(info.first, ResponceCode::OK);
  ASSERT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(info.second));
  EXPECT_EQ(info.second->ThemeId(), 3);
  EXPECT_EQ(info.second->ContestDressUpFinish(), now + 100);

  auto registered = Await(APIWrapper::RegisterInstaContestDoll(Id(), R"({"id":"doll-1"})"));
  ASSERT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(registered.second));
  EXPECT_GT(registered.second->RegisterData().ParticipantId(), 0);
  const std::int32_t contestId = registered.second->RegisterData().ContestId();
  // Uses the contest id returned by registration, so the rival joins the same contest as the
  // player.
  const std::int32_t rival = server_->Instant().AddEntry(contestId, R"({"id":"rival"})", 0, 5);

  nowMs_ = (now + 120) * 1000;
  auto group = Await(APIWrapper::GetInstaContestParticipantDolls(Id()));
  ASSERT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(group.second));
  // A lower bound: the player's doll and the rival make two, and further dolls are allowed.
  EXPECT_GE(group.second->ParticipantDolls().size(), 2u);
  auto vote = Await(APIWrapper::GiveInstaContestVote(Id(), rival, 4));
  EXPECT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(vote.second));

  nowMs_ = (now + 230) * 1000;
  auto results = Await(APIWrapper::GetInstaContestResults(Id()));
  ASSERT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(results.second));
  int rivalVotes = -1;
  for (const auto& doll : results.second->ParticipantDolls()) {
    if (doll.ParticipantId() == rival) rivalVotes = doll.Votes();
  }
  EXPECT_EQ(rivalVotes, 4);

  server_->Instant().AddOfflineDoll(R"({"id":"o1"})", 1, 1);
  server_->Instant().AddOfflineDoll(R"({"id":"o2"})", 1, 1);
  auto offline = Await(APIWrapper::GetInstaContestRandomDolls(Id(), 4));
  ASSERT_TRUE(BaseResponseCheckHelper::IsExistsAndSuccess(offline.second));
  EXPECT_FALSE(offline.second->ParticipantDolls().empty());
  const auto requests = server_->Recorder().Requests();
  ASSERT_FALSE(requests.empty());
  // Await has finished the last call, so the newest recorded request is the one for random dolls.
  EXPECT_EQ(requests.back().path, "/get_dolls.php");
  EXPECT_EQ(requests.back().parts.front().name, "limit");
}

TEST_F(NetE2eTest, NewerFirstConfigRefreshesOnlyWhenTheServerCopyChanged) {
  const std::string file = root_ + "/content/configs/main.json";
  ASSERT_TRUE(engine::Files::WriteAllText(file, R"({"version":1})"));
  const std::string url = server_->BaseUrl() + "/configs/main.json";
  // A load that delivers no text returns an empty string, which fails the comparison in the
  // caller.
  auto load = [&] {
    std::string text;
    auto request = WebAssetLoader::Get(url);
    request->Timeout(4)
        .Caching(CachingStrategy::NewerFirst, SafeLocalPathStorage::PersistentProvider())
        .OnTextReceived([&](const std::string& t) { text = t; });
    auto task = request->Routine();
    EXPECT_TRUE(Finish(task));
    return text;
  };
  // Counts run from the start of the server, so expected values accumulate: GET stays at 1 after
  // the second load and becomes 2 after the third.
  auto count = [&](const std::string& method) {
    int n = 0;
    for (const auto& r : server_->Recorder().Requests()) n += (r.method == method && r.path == "/configs/main.json");
    return n;
  };
  EXPECT_EQ(load(), R"({"version":1})");
  EXPECT_EQ(count("GET"), 1);
  EXPECT_EQ(load(), R"({"version":1})");
  EXPECT_EQ(count("HEAD"), 1);
  EXPECT_EQ(count("GET"), 1) << "unchanged: read from the cache";

  ASSERT_TRUE(engine::Files::WriteAllText(file, R"({"version":2})"));  // same length, later date
  // An explicit far date makes the change visible even if both writes fall within one tick of the
  // file system's clock.
  ASSERT_TRUE(engine::Files::SetLastWriteTimeUtc(
      file, *engine::DateTime::FromParts(2099, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc)));
  EXPECT_EQ(load(), R"({"version":2})");
  EXPECT_EQ(count("GET"), 2);
  // The stored copy must be replaced too, not just the delivered text; a missing file reads as
  // empty and fails.
  EXPECT_EQ(engine::Files::ReadAllText(SafeLocalPathStorage::GetPersistentLocationFromUrl(url)).value_or(""), R"({"version":2})");
}

TEST_F(NetE2eTest, ASlowServerEndsTheCallAsATimeOut) {
  APIWrapper::SetCommonTimeout(1);
  // The 3000 ms delay outlasts the client's limit of 1 but stays under the 10 seconds of Finish,
  // so the client's own timeout completes the task.
  server_->DelayEndpoint("/get_user.php", std::chrono::milliseconds(3000));
  auto result = Await(APIWrapper::GetUserInfo(Id(), "PlayMarket", "", ""));
  EXPECT_EQ(result.first, ResponceCode::TIME_OUT);
  EXPECT_FALSE(result.second.has_value());
}

}  // namespace
}  // namespace game

/*
 * Tests ContestManager against scripted replies: the status loop, the contestant list, uploads,
 * votes, vote pairs, top dolls, picture clean-up and the reward. Request type 0 asks for the
 * status, 1 for the contestants, 2 uploads an entry and 3 votes; standing replies repeat, while
 * those in once are used up first. Tests of the status loop let MakeManager call Init; many others
 * skip it, so that no background request disturbs their counts. Results are read from ContestData,
 * the stored game data and the listeners on the bus.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/root/IGManager.h"
#include "app/saves/DollPreviewService.h"
#include "engine/async/FrameWait.h"
#include "engine/core/Scene.h"
#include "foundation/bus/IContestPlayerActionListener.h"
#include "foundation/bus/IContestStatusListener.h"
#include "foundation/popups/PopUp.h"
#include "net/ContestUploadToken.h"
#include "tests/content/CatalogueDoubles.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

using Reply = engine::FakeHttpTransport::Reply;

// Keeps every event in order, so a test can check that something was raised exactly once or not at
// all.
struct Listener final : IContestStatusListener, IContestPlayerActionListener {
  void OnContestStatusChanged(bool enable, ContestStatus status) override {
    statuses.push_back({enable, status});
  }
  void OnContestSendDoll() override { ++sends; }
  void OnContestVote() override { ++votes; }
  std::vector<std::pair<bool, ContestStatus>> statuses;
  int sends = 0;
  int votes = 0;
};

class ContestManagerTest : public ContestTest {
 protected:
  // Subscribed before a test creates its manager, so even the first status event is seen.
  ContestManagerTest() { listener.Subscribe(); }
  ~ContestManagerTest() override { listener.Unsubscribe(); }
  Listener listener;
};

TEST(ContestRanking, PositionsFollowScoresAndTheListKeepsReplyOrder) {
  std::vector<ContestContestantData> rows(4);
  // Ids 2 and 3 tie at 9 and the earlier row wins, giving positions 3, 1, 2, 4. Only Position is
  // written; the rows are not reordered.
  const int scores[] = {5, 9, 9, 1};
  for (int i = 0; i < 4; ++i) {
    rows[i].participantId = i + 1;
    rows[i].score = scores[i];
  }
  ContestManager::RankByScore(rows);
  EXPECT_EQ(rows[0].Position, 3);
  EXPECT_EQ(rows[1].Position, 1);
  EXPECT_EQ(rows[2].Position, 2);
  EXPECT_EQ(rows[3].Position, 4);
  EXPECT_EQ(rows[0].participantId, 1);
}

TEST_F(ContestManagerTest,
       TheCountdownRunsFromTheServersSecondsPlusTheMarginAndTheNextRequestComesWhenItIsDue) {
  server->standing[0] = Reply::Ok(TimeReply(7, 0, 10));
  server->standing[1] = Reply::Ok(ContestantsReply(7, -1, {}));
  ContestManager& m = MakeManager();
  ASSERT_TRUE(Until([&] { return m.ContestData().StatusLoaded(); }));
  EXPECT_EQ(m.ContestData().ContestId, 7);
  EXPECT_EQ(m.ContestData().ContestStatus, ContestStatus::Preparation);
  // 10 seconds from the server plus a margin of 5. The original value is kept without the margin.
  EXPECT_NEAR(m.ContestData().TimeUntilNextStatus, 15.0f, 0.1f);
  EXPECT_FLOAT_EQ(m.ContestData().TimeUntilNextStatusOriginal, 10.0f);
  Frames(60);  // one second of frames
  EXPECT_NEAR(m.ContestData().TimeUntilNextStatus, 14.0f, 0.1f);
  EXPECT_EQ(server->Count(0), 1u);
  // One second has passed already, so 13 more reach about 14 of the 15. The next request must come
  // within the 3 seconds after that.
  engine.RunUntil([&] { return server->Count(0) > 1; }, 60 * 13);
  EXPECT_EQ(server->Count(0), 1u) << "asked again before the switch was due";
  ASSERT_TRUE(engine.RunUntil([&] { return server->Count(0) > 1; }, 60 * 3));
}

TEST_F(ContestManagerTest, OnlyANewIdOrStatusRaisesTheStatusEventAndALongCountdownWaitsAnHourAtMost) {
  server->once[0] = {Reply::Ok(TimeReply(7, 0, 7200)), Reply::Ok(TimeReply(7, 0, 7000)),
                     Reply::Ok(TimeReply(8, 0, 7000))};
  server->standing[1] = Reply::Ok(ContestantsReply(7, -1, {}));
  ContestManager& m = MakeManager();
  ASSERT_TRUE(Until([&] { return m.ContestData().StatusLoaded(); }));
  Frames(5);
  // 7200 seconds plus the margin would be over two hours, but the loop asks again after an hour at
  // most.
  EXPECT_DOUBLE_EQ(m.LastStatusWaitSeconds(), 3600.0);
  // Compared with this count instead of a fixed number, so the test does not rely on how many
  // events start-up raises.
  const std::size_t afterFirst = listener.statuses.size();
  // Steps of 20 seconds: 200 of them cover 4000 seconds, enough for the hour's wait. The tolerance
  // of 30 around 7000 + 5 leaves room for one such step.
  ASSERT_TRUE(engine.RunUntil([&] { return server->Count(0) == 2; }, 200, 20.0));
  Frames(2);
  EXPECT_EQ(listener.statuses.size(), afterFirst) << "same id and status";
  EXPECT_NEAR(m.ContestData().TimeUntilNextStatus, 7005.0f, 30.0f);
  ASSERT_TRUE(engine.RunUntil([&] { return server->Count(0) == 3; }, 200, 20.0));
  Frames(2);
  ASSERT_EQ(listener.statuses.size(), afterFirst + 1);
  EXPECT_EQ(m.ContestData().ContestId, 8);
}

TEST_F(ContestManagerTest, AServerThatFailsIsAskedAgainAfterAPauseThatDoublesUpToAMinute) {
  server->standing[0] = Reply::Status(500);
  ContestManager& m = MakeManager();
  std::vector<double> waits;
  for (int i = 0; i < 6; ++i) {
    const std::size_t asked = server->Count(0);
    // 400 steps of a quarter second give each round 100 seconds, more than the longest pause of
    // 60.
    ASSERT_TRUE(engine.RunUntil([&] { return server->Count(0) > asked; }, 400, 0.25)) << i;
    waits.push_back(m.LastStatusWaitSeconds());
  }
  // Doubling would make the fifth pause 80, which is cut to 60.
  EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 60, 60}));
  EXPECT_FALSE(m.ContestData().StatusLoaded());
  EXPECT_FLOAT_EQ(m.ContestData().TimeUntilNextStatus, 0.0f);
  // A good answer ends the pauses: the next failure starts again at 5 s.
  server->once[0] = {Reply::Ok(TimeReply(3, 1, 20))};
  ASSERT_TRUE(engine.RunUntil([&] { return m.ContestData().StatusLoaded(); }, 400, 0.25));
  const std::size_t asked = server->Count(0);
  // Two more requests: the first comes when the 20 second countdown and its margin run out and
  // fails on the standing reply, the second follows its pause. That pause must be 5 again, not 60.
  ASSERT_TRUE(engine.RunUntil([&] { return server->Count(0) > asked + 1; }, 800, 0.25));
  EXPECT_DOUBLE_EQ(m.LastStatusWaitSeconds(), 5.0);
}

TEST_F(ContestManagerTest, CallersThatRefreshTogetherShareOneRequestAndARefreshWithinFiveSecondsAsksNothing) {
  ContestManager& m = MakeManager(false);
  server->standing[1] = Reply::Ok(ContestantsReply(4, 2, {{1, 5}, {2, 9}, {3, 9}, {4, 1}}));
  auto first = m.UpdateContestantsData();
  // The second caller joins the request still in flight instead of sending its own.
  auto second = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(first));
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(server->Count(1), 1u);
  EXPECT_EQ(FieldOf(server->forms[1][0], "package_name"), "com.test.cross");
  EXPECT_EQ(m.ContestData().contestantsContestId, 4);
  EXPECT_EQ(m.ContestData().MyId, 2);
  ASSERT_EQ(m.ContestData().contestants.size(), 4u);
  // Ids 2 and 3 both have 9 points; id 2 comes first in the reply and takes first place.
  EXPECT_EQ(m.ContestData().contestants[1].Position, 1);
  // 3 seconds are inside the five second window, so the third call completes without a frame or a
  // request. Another 3 make 6 and the fourth call asks the server.
  clock.Advance(engine::TimeSpan::FromSeconds(3));
  auto third = m.UpdateContestantsData();
  EXPECT_TRUE(third.IsCompleted());
  EXPECT_EQ(server->Count(1), 1u);
  clock.Advance(engine::TimeSpan::FromSeconds(3));
  auto fourth = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(fourth));
  EXPECT_EQ(server->Count(1), 2u);
}

TEST_F(ContestManagerTest,
       ContestantsThatRunOutOfTimeAreAskedABoundedNumberOfTimesThenTheCallersAreAnswered) {
  ContestManager& m = MakeManager(false);
  server->standing[1] = Reply::Failure(engine::HttpOutcome::TimedOut, "timed out");
  auto first = m.UpdateContestantsData();
  auto second = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(first, 1000));
  EXPECT_TRUE(second.IsCompleted());
  // The first attempt plus the retries. Both callers share this one series, so the count does not
  // double.
  EXPECT_EQ(server->Count(1), static_cast<std::size_t>(ContestManager::kContestantsRetries + 1));
  EXPECT_FALSE(m.ContestData().ContestantsLoaded());
  // The failed request does not block the next refresh.
  clock.Advance(engine::TimeSpan::FromSeconds(6));
  server->standing[1] = Reply::Ok(ContestantsReply(4, -1, {{1, 1}}));
  auto later = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(later));
  EXPECT_TRUE(m.ContestData().ContestantsLoaded());
}

TEST_F(ContestManagerTest, ARequestInFlightWhenTheManagerGoesAnswersEveryCaller) {
  ContestManager& m = MakeManager(false);
  server->standing[1] = Reply::NeverAnswers();
  auto first = m.UpdateContestantsData();
  auto second = m.UpdateContestantsData();
  Frames(3);
  EXPECT_FALSE(first.IsCompleted());
  // The reply never comes, so only the manager's own teardown can complete these tasks. Otherwise
  // their callers would wait forever. The reference m must not be used after this.
  engine::Destroy(m.gameObject());
  Frames(2);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
}

// An entry with a real texture and a doll named mila, a name the upload test looks for inside the
// sent picture.
Data::DollPreviewWithDollData Entry() {
  Data::DollPreviewWithDollData entry;
  entry.Texture = engine::Texture::Create(16, 16, {10, 200, 30, 255});
  entry.DollData = DollData("mila");
  return entry;
}

TEST_F(ContestManagerTest, AnEntrySendsFiveSectionsWithTheTokenOverTheUploadAndStoresTheEntry) {
  // The status names contest 12 while the contestant list is still from 11, so the stored entry
  // and the pending reward must not take their id from the list.
  server->standing[0] = Reply::Ok(TimeReply(12, 0, 500));
  server->standing[1] = Reply::Ok(ContestantsReply(11, -1, {}));
  server->standing[2] = Reply::Ok(
      R"({"returnCode":0,"data":{"contestId":12,"participantId":77,"savedImage":"http://pics.test/12_77.png"}})");
  gameData.SetDollStar(9);
  ContestManager& m = MakeManager();
  ASSERT_TRUE(Until([&] { return m.ContestData().StatusLoaded(); }));
  auto sent = m.SendDoll(Entry());
  ASSERT_TRUE(Finish(sent));
  EXPECT_EQ(sent.GetResult(), "12");
  ASSERT_EQ(server->Count(2), 1u);
  const auto& form = server->forms[2][0];
  ASSERT_EQ(form.size(), 5u);
  const char* names[] = {"request_type", "user_id", "image_data", "code", "user_level"};
  // The order of the sections is checked as well as their names.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form[i].name, names[i]);
  EXPECT_EQ(form[2].kind, engine::MultipartPart::Kind::File);
  EXPECT_EQ(form[2].fileName, "dollimage.png");
  // The token covers the exact bytes that are sent, so it has to be computed after the doll data
  // is embedded in the picture. Any later change to the picture would break the match.
  EXPECT_EQ(form[3].DataText(), ContestUploadToken::Compute(form[2].data));
  EXPECT_EQ(form[4].DataText(), "9");
  const auto entries = Saves::Preview::DollPreviewService::GetDataFromPreview(form[2].data);
  ASSERT_TRUE(entries.count("dolldata"));
  EXPECT_NE(entries.at("dolldata").find("mila"), std::string::npos);
  auto state = gameData.GetContestManagerState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->ContestId, 12);
  EXPECT_EQ(state->SendDollUrl, "http://pics.test/12_77.png");
  EXPECT_EQ(gameData.GetPendingRewardContestId(), 12);
  EXPECT_EQ(m.ContestData().mySendDollId, 77);
  EXPECT_EQ(listener.sends, 1);
  EXPECT_EQ(m.GetSendedDollUrl(), "http://pics.test/12_77.png");
  // The stored entry belongs to contest 12. Once the current contest is another one, its address
  // is no longer reported.
  m.ContestData().ContestId = 13;
  EXPECT_EQ(m.GetSendedDollUrl(), "");
}

TEST_F(ContestManagerTest, AnUploadThatFailsOrNamesNoEntryStoresNothingAndSaysSo) {
  struct Case {
    const char* what;
    Reply reply;
  };
  // Three ways to fail: an HTTP error, a body that is not JSON, and a reply with returnCode 0
  // whose participantId of 0 names no entry.
  const Case cases[] = {
      {"server error", Reply::Status(500, "oops")},
      {"garbage body", Reply::Ok("<html>")},
      {"no entry id",
       Reply::Ok(R"({"returnCode":0,"data":{"contestId":12,"participantId":0,"savedImage":""}})")},
  };
  ContestManager& m = MakeManager(false);
  m.ContestData().ContestId = 12;
  for (const Case& c : cases) {
    // One manager serves all the cases, so a failed upload must also leave it able to send the
    // next.
    server->once[2] = {c.reply};
    auto sent = m.SendDoll(Entry());
    ASSERT_TRUE(Finish(sent)) << c.what;
    EXPECT_EQ(sent.GetResult(), "") << c.what;
    EXPECT_FALSE(gameData.GetContestManagerState()) << c.what;
    // -1 means that no reward is pending.
    EXPECT_EQ(gameData.GetPendingRewardContestId(), -1) << c.what;
  }
  EXPECT_EQ(listener.sends, 0);
}

TEST_F(ContestManagerTest, APictureTooShortForTheTokenIsNotSent) {
  ContestManager& m = MakeManager(false);
  Data::DollPreviewWithDollData tiny;
  tiny.Texture = engine::Texture::Create(1, 1, {0, 0, 0, 0});
  // Guards the premise: if a one pixel PNG reached the minimum size, the test would prove nothing.
  ASSERT_LT(tiny.Texture->EncodeToPNG().size(), ContestManager::kMinUploadBytes);
  auto sent = m.SendDoll(tiny);
  ASSERT_TRUE(Finish(sent));
  EXPECT_EQ(sent.GetResult(), "");
  EXPECT_EQ(server->Count(2), 0u);
}

TEST_F(ContestManagerTest, AVoteThatFailsStillCounts) {
  ContestManager& m = MakeManager(false);
  server->standing[3] = Reply::Status(500);
  auto vote = m.Vote(5);
  ASSERT_TRUE(Finish(vote));
  // The vote event is raised even though the server answered 500, and the request is not repeated.
  EXPECT_EQ(listener.votes, 1);
  ASSERT_EQ(server->Count(3), 1u);
  EXPECT_EQ(server->forms[3][0].size(), 3u);
  EXPECT_EQ(FieldOf(server->forms[3][0], "candidate_id"), "5");
}

TEST_F(ContestManagerTest, PairsComeFromOneShuffleAndAreDroppedWhenTheContestChanges) {
  ContestManager& m = MakeManager(false);
  server->standing[1] = Reply::Ok(ContestantsReply(4, -1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
  auto update = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(update));
  ContestantVotePair a = m.GetContestantPair();
  // Five contestants make two pairs with one left over. The first call deals one pair and leaves
  // one queued.
  EXPECT_EQ(m.QueuedPairs(), 1u);
  ContestantVotePair b = m.GetContestantPair();
  std::vector<int> ids = {a.Left.participantId, a.Right.participantId, b.Left.participantId,
                          b.Right.participantId};
  std::sort(ids.begin(), ids.end());
  // Once sorted, equal ids would sit side by side, and std::unique returns the end only if there
  // are none.
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "one record in two pairs";
  // The second call emptied the queue, so this one shuffles anew and again leaves one pair.
  m.GetContestantPair();
  EXPECT_EQ(m.QueuedPairs(), 1u);
  // A new contest's list: the pair left from the old one is not dealt.
  server->standing[1] = Reply::Ok(ContestantsReply(5, -1, {{8, 0}, {9, 0}}));
  clock.Advance(engine::TimeSpan::FromSeconds(6));
  auto next = m.UpdateContestantsData();
  ASSERT_TRUE(Finish(next));
  EXPECT_EQ(m.QueuedPairs(), 0u);
  ContestantVotePair c = m.GetContestantPair();
  // The new list holds only 8 and 9, so a smaller id would come from the old contest.
  EXPECT_GE(std::min(c.Left.participantId, c.Right.participantId), 8);
}

TEST_F(ContestManagerTest, FewerThanTwoContestantsGiveNoPair) {
  ContestManager& m = MakeManager(false);
  m.ContestData().contestants.resize(1);
  // The exception is the contract for too short a list, so callers must be ready for it.
  EXPECT_THROW(m.GetContestantPair(), std::out_of_range);
}

TEST_F(ContestManagerTest, TopDollsOfAFailedReplyAreAnEmptyList) {
  server->standing[0] = Reply::Ok(TimeReply(3, 1, 100));
  server->standing[1] = Reply::Ok(ContestantsReply(3, -1, {}));
  ContestManager& m = MakeManager();
  // These replies are used in order. The first arrives as a good HTTP answer and even carries an
  // address, but its returnCode of -1 must make the result empty.
  server->fake.ScriptOnce(engine::HttpMethod::Post, kTopUrl,
                          Reply::Ok(R"({"returnCode":-1,"data":{"image_urls":["x"]}})"));
  server->fake.ScriptOnce(engine::HttpMethod::Post, kTopUrl,
                          Reply::Ok(R"({"returnCode":0,"data":{"image_urls":["a","b"]}})"));
  auto failed = m.GetTopContestants();
  ASSERT_TRUE(Finish(failed));
  EXPECT_TRUE(failed.GetResult().empty());
  auto good = m.GetTopContestants();
  ASSERT_TRUE(Finish(good));
  EXPECT_EQ(good.GetResult(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ContestManagerTest, TheCleanUpKeepsTheCurrentPicturesAndTheEntryAndTouchesOnlyPlainFilesInTheFolder) {
  // This local hides the fixture's TempFolder of the same name for the rest of the test.
  const std::filesystem::path folder = LocalPathStorage::GetContestImageCacheLocation();
  std::filesystem::create_directories(folder / "sub");
  auto write = [](const std::filesystem::path& p) { std::ofstream(p) << "x"; };
  const std::string kept = LocalPathStorage::GetContestImageCacheLocationFromUrl("http://pics.test/1.png");
  const std::string mine = LocalPathStorage::GetContestImageCacheLocationFromUrl("http://pics.test/me.png");
  write(kept);
  write(mine);
  write(folder / "stale.png");
  write(folder / "sub" / "inside.png");
  const std::filesystem::path outside = std::filesystem::path(folder).parent_path() / "outside.png";
  write(outside);
  // If the clean-up followed links, it would reach a file outside the picture folder. Both the
  // link and its target have to stay.
  std::filesystem::create_symlink(outside, folder / "link.png");
  ContestSendDollState state;
  // The entry is from contest 2 while the server is at 3, so the player's own picture is kept
  // across contests.
  state.ContestId = 2;
  state.SendDollUrl = "http://pics.test/me.png";
  gameData.SaveContestManagerState(state);
  server->standing[0] = Reply::Ok(TimeReply(3, 1, 100));
  server->standing[1] = Reply::Ok(ContestantsReply(3, -1, {{1, 4}}));
  MakeManager();
  // Time for Init's requests to be answered and the clean-up to run.
  Frames(30);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(folder / "stale.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "sub" / "inside.png"));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
}

TEST(ContestPictureNames, EveryAddressHasItsOwnFileInsideTheFolder) {
  engine::AppPaths paths;
  paths.persistentData = "/data/p";
  LocalPathStorage::Init(paths, PlatformEnum::PlayMarket, "");
  const std::string a = LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/1/doll.png");
  const std::string b = LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/2/doll.png");
  const std::string c = LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/2/doll.png?v=2");
  // Percent-encoded dots and slashes: decoded into the file name, they would lead out of the
  // folder. The parent_path check below catches that.
  const std::string d =
      LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/x/%2e%2e%2f%2e%2e%2fetc.png");
  for (const std::string& p : {a, b, c, d}) {
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(std::filesystem::path(p).parent_path(), "/data/p/contestImages") << p;
  }
  // a and b share the file name doll.png and differ only in the path, b and c only in the query.
  // The whole address therefore has to shape the name, and the same address must give the same
  // name each time.
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(a, LocalPathStorage::GetContestImageCacheLocationFromUrl("http://h/1/doll.png"));
}

// --- the reward ---

struct PopUps final : IPopUpManager {
  bool HasActivePopUps() const override { return showing; }
  // Records the request and creates nothing, so the manager has to cope with a null pop-up.
  PopUp* OnCallPopUp(PopUpName name) override {
    called.push_back(name);
    return nullptr;
  }
  void OnClosePopUp(PopUp*) override {}
  void OnClosePopUp(PopUpName) override {}
  // Only the contest pop-up can be reported as showing, which is what the reward waits for.
  bool IsShowingPopUp(PopUpName name) const override { return showing && name == PopUpName::Contest; }
  bool showing = true;
  std::vector<PopUpName> called;
};

struct Root final : IGManager {
  bool IsMainDollAlreadyLoaded() const override { return false; }
  // Everything counts as loaded from the start, so only the reward's own delay of a second
  // remains.
  bool AllWasLoaded() const override { return true; }
  engine::Task<void> OpenMainMenu(SreenSwitchAllowAction) override { co_return; }
  engine::Task<void> OpenGame(std::shared_ptr<DollData>,
                              std::optional<AdditionalGameSceneSettings>) override {
    co_return;
  }
  DollData* GetCurrentDollData() override { return nullptr; }
};

struct Pets final : PetsManagerDouble {
  engine::Task<void> OnPetLoad(std::string) override { co_return; }
  void OnPetsListLoaded(const std::vector<std::string>&) override {}
  // Hands out next as the random locked pet; the tests use -1 for none left.
  engine::Task<int> GetRandomLockedPet() override { co_return next; }
  int next = 6;
};

class ContestRewardTest : public ContestManagerTest {
 protected:
  ContestRewardTest() {
    popUps.Subscribe();
    root.Subscribe();
  }
  ~ContestRewardTest() override {
    popUps.Unsubscribe();
    root.Unsubscribe();
  }
  ContestManager& Ready(int contestId) {
    ContestManager& m = MakeManager(false);
    // The contest is set by hand and Init is not called, so no server reply can change the id or
    // status during a reward test.
    m.ContestData().ContestId = contestId;
    m.ContestData().ContestStatus = ContestStatus::Preparation;
    ContestConfig config;
    // Pairs of contest id and pet id: contest 41 gives pet 3.
    config.contestRewards = {{40, 2}, {41, 3}};
    m.SetContestConfig(config);
    return m;
  }
  PopUps popUps;
  Root root;
};

TEST_F(ContestRewardTest, APendingRewardIsGivenOnceTheServerHasMovedOnAndTheContestPopUpShows) {
  gameData.SavePendingRewardContestId(41);
  ContestManager& m = Ready(41);
  // The pending contest is still the current one, so it is not over and nothing may be given.
  m.TryToGiveReward();
  Frames(120);
  EXPECT_TRUE(popUps.called.empty());
  m.ContestData().ContestId = 42;
  popUps.showing = false;
  m.TryToGiveReward();
  Frames(120);
  EXPECT_TRUE(popUps.called.empty()) << "the pop-up is closed";
  popUps.showing = true;
  m.TryToGiveReward();
  // Asked for before the reward is decided; the task completes once the pet is known.
  auto rewardId = m.GetCurrentContestRewardId();
  // Half a second, short of the delay of one second.
  Frames(30);
  EXPECT_TRUE(popUps.called.empty()) << "one second after everything is loaded";
  ASSERT_TRUE(Finish(rewardId, 120));
  EXPECT_EQ(rewardId.GetResult(), 3);
  EXPECT_EQ(popUps.called, std::vector<PopUpName>{PopUpName::GiveContestReward});
  EXPECT_TRUE(gameData.IsUnlockItem(Category::pet, 3, "global"));
  EXPECT_EQ(gameData.GetPendingRewardContestId(), -1);
  // Giving the reward set the pending id back to -1, so a further try finds nothing to do.
  m.TryToGiveReward();
  Frames(120);
  EXPECT_EQ(popUps.called.size(), 1u) << "given twice";
}

TEST_F(ContestRewardTest, AConfigThatNamesNoPetForTheContestSaysSoAndGivesARandomLockedOne) {
  gameData.SavePendingRewardContestId(41);
  Pets pets;
  pets.Subscribe();
  ContestManager& m = Ready(42);
  // What the loader hands over when the downloaded config does not parse: no rows at all.
  m.SetContestConfig(ContestConfig());
  engine::ScopedLogCapture log;
  m.TryToGiveReward();
  auto rewardId = m.GetCurrentContestRewardId();
  ASSERT_TRUE(Finish(rewardId, 200));
  EXPECT_EQ(rewardId.GetResult(), 6);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning,
                   "Contest: the contest config names no pet for contest 41; a random locked pet is given"));
  pets.Unsubscribe();
}

TEST_F(ContestRewardTest, AnUnlockedConfigPetGivesARandomLockedOneAndNoPetLeftGivesNothing) {
  // The pet that the config names for 41 is already owned, so the manager has to turn to a random
  // locked one.
  gameData.AddUnlockItem(Category::pet, 3, "global");
  gameData.SavePendingRewardContestId(41);
  Pets pets;
  pets.Subscribe();
  ContestManager& m = Ready(42);
  m.TryToGiveReward();
  auto rewardId = m.GetCurrentContestRewardId();
  ASSERT_TRUE(Finish(rewardId, 200));
  EXPECT_EQ(rewardId.GetResult(), 6);
  EXPECT_TRUE(gameData.IsUnlockItem(Category::pet, 6, "global"));

  gameData.SavePendingRewardContestId(41);
  // The config pet is still owned and now no locked pet is left either. No pop-up is called, and
  // the pending id stays at 41 instead of being used up without a reward.
  pets.next = -1;
  popUps.called.clear();
  m.TryToGiveReward();
  Frames(200);
  EXPECT_TRUE(popUps.called.empty());
  EXPECT_EQ(gameData.GetPendingRewardContestId(), 41);
  pets.Unsubscribe();
}

}  // namespace
}  // namespace game::testing

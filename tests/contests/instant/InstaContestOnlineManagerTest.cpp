// The online instant contest: its phase chain on the server's schedule, its requests and their
// fields, its retries, and the ways back to the main menu.

#include <gtest/gtest.h>

#include "tests/contests/instant/InstantFixture.h"

namespace game::testing {
namespace {

using S = InstaContestStatus;

class OnlineTest : public InstantTest {
 protected:
  /// A contest whose dressing window opens `in` seconds from now; windows of 4 s, results 4 s.
  void ScheduleIn(int64_t in, int theme = 7) {
    // Dressing runs from b to b + 4, voting from b + 5 to b + 9, and the contest ends at b + 13.
    // The server time is fixed at this call, so OnEnter should follow at once: a reply read later
    // would push the phases back by the delay.
    const int64_t b = Now() + in;
    server->standing["contest_info"] = OkJson(InfoReply(Now(), b, b + 4, b + 5, b + 9, b + 13, theme));
  }
  void ServeContest() {
    // The registration gives id 17, which the doll lists below contain too; that is how the
    // player's own doll gets its mark.
    server->standing["register_doll"] = OkJson(RegisterReply({.id = 17, .dollText = "", .contestId = 41}));
    server->standing["get_group_dolls"] =
        OkJson(ParticipantsReply({{15, DollText("anna")}, {17, DollText("bella")}, {19, DollText("cora")}}));
    server->standing["vote"] = OkJson(ParticipantsReply({}));
    // The results come in another order than the dolls, so a test can tell the server's ranking
    // from the earlier list.
    server->standing["get_results"] = OkJson(ParticipantsReply(
        {{19, DollText("cora"), 12}, {15, DollText("anna"), 8}, {17, DollText("bella"), 3}}));
  }
};

TEST_F(OnlineTest, AContestRunsFromTheScheduleToDone) {
  engine::ScopedLogCapture log;
  root.doll = DollData("bella");
  root.doll->DollState().DollItems().insert_or_assign(Category::dress, SkeletonSlotState());
  InstaContestOnlineManager& m = MakeOnline();
  ScheduleIn(1);
  ServeContest();
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SelectingDoll; }));
  EXPECT_EQ(menu.shows, 1);
  EXPECT_EQ(menu.hides, 1);
  ASSERT_EQ(statuses.schedules.size(), 1u);
  // ScheduleIn sent theme number 7; listeners get the theme id it maps to, not the server's
  // number.
  EXPECT_EQ(statuses.schedules[0].ThemeId, 4);
  EXPECT_EQ(menu.modes.back(), MenuMode::InstaContest);
  // The player picks a doll in the menu: the game screens are set up for dressing.
  m.OnDressupInit();
  EXPECT_EQ(m.CurrentStatus(), S::Dressing);
  EXPECT_EQ(menu.modes.back(), MenuMode::Default);
  EXPECT_EQ(sleep.timeout, InstaContestOnlineManager::kNeverSleep);
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::Voting; }));
  EXPECT_EQ(sleep.timeout, 30) << "the display sleeps again once the dressing is over";
  ASSERT_EQ(root.games.size(), 1u);
  EXPECT_EQ(root.games[0].GameMode, GameMode::InstaContestVote);
  EXPECT_EQ(root.games[0].StartScreen, ScreenNames::Podium);
  ASSERT_EQ(server->Count("register_doll"), 1u);
  const Form& registration = server->forms["register_doll"][0];
  DollData sent;
  // The text is parsed back rather than compared as a string, so the check does not depend on how
  // the JSON is laid out.
  ASSERT_TRUE(engine::FromJson(FieldOf(registration, "doll_text"), sent));
  EXPECT_EQ(sent.DollName(), "bella");
  EXPECT_TRUE(sent.DollState().DollItems().contains(Category::dress));
  EXPECT_EQ(FieldOf(registration, "hardware_id"), GameDataManagerRemote::GetAndSaveRemoteUserID());
  EXPECT_EQ(m.CurrentTimeInfo()->RegisterParticipantId, 17);
  EXPECT_EQ(m.CurrentTimeInfo()->ContestId, 41);
  ASSERT_TRUE(m.CurrentPerformDolls());
  // Registered as 17, the player is found at index 1 of the group's list.
  EXPECT_TRUE(m.CurrentPerformDolls()->ContestantsDolls[1].IsMe);

  auto vote = m.RequestGiveVote(19, 4);
  ASSERT_TRUE(Until([&] { return vote.IsCompleted(); }));
  EXPECT_TRUE(vote.GetResult());
  EXPECT_EQ(FieldOf(server->forms["vote"][0], "voted_participant_id"), "19");
  EXPECT_EQ(FieldOf(server->forms["vote"][0], "vote_count"), "4");

  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::Done; }, 1800));
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Online),
            (std::vector<S>{S::WaitingUserActivity, S::SelectingDoll, S::Dressing, S::SendDressingData,
                            S::RequestingDolls, S::Voting, S::RequestingResult, S::Resulting, S::Done}));
  ASSERT_TRUE(m.CurrentResultTable());
  EXPECT_EQ(m.CurrentResultTable()->ContestantsDolls[0].ParticipantId, 19) << "the server's order stays";
  EXPECT_TRUE(m.CurrentResultTable()->ContestantsDolls[2].IsMe);
  // Openings and closings come in pairs, so no request pop-up is left on the screen.
  EXPECT_EQ(popUps.calls, (std::vector<std::string>{"open ICServerRequest", "close ICServerRequest",
                                                    "open ICServerRequest", "close ICServerRequest"}));
  EXPECT_FALSE(m.LoopRunning());
  EXPECT_TRUE(log.Contains("IC: Resulting -> Done"));
  EXPECT_TRUE(log.Contains("InstaContestTimeManagerCo[Online] : finished"));
  EXPECT_TRUE(root.menus.empty()) << "a finished contest stays on its result";
}

TEST_F(OnlineTest, AScheduleAlreadyOverSendsThePlayerBack) {
  engine::ScopedLogCapture log;
  InstaContestOnlineManager& m = MakeOnline();
  // The contest began 20 s ago and lasts 13 s, so it ended 7 s before the entry.
  ScheduleIn(-20);
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return !root.menus.empty(); }));
  EXPECT_TRUE(log.Contains("[Online] Timeup. Stop."));
  EXPECT_EQ(root.menus[0], SreenSwitchAllowAction::All);
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
  EXPECT_FALSE(m.CurrentTimeInfo().has_value()) << "the contest's data is reset";
}

TEST_F(OnlineTest, AScheduleAfterTheDressingSkipsTheDollChoice) {
  InstaContestOnlineManager& m = MakeOnline();
  // The dressing ran from 5 s to 2 s ago and the voting opens in 3 s. The entry falls into the
  // gap, so the chain starts at SendDressingData.
  const int64_t b = Now() - 5;
  server->standing["contest_info"] = OkJson(InfoReply(Now(), b, b + 3, b + 8, b + 12, b + 16));
  // alreadyRegistered lets the contest go on without a dressed doll; with false, as in the next
  // test, the player is sent back.
  server->standing["register_doll"] =
      OkJson(RegisterReply({.id = 5, .dollText = "", .alreadyRegistered = true}));
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SendDressingData; }));
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Online),
            (std::vector<S>{S::WaitingUserActivity, S::SendDressingData}));
  ASSERT_TRUE(Until([&] { return server->Count("register_doll") == 1; }));
  EXPECT_FALSE(HasField(server->forms["register_doll"][0], "doll_text")) << "nobody dressed a doll";
  ASSERT_TRUE(Until([&] { return m.CurrentTimeInfo() && m.CurrentTimeInfo()->RegisterParticipantId; }));
  EXPECT_EQ(*m.CurrentTimeInfo()->RegisterParticipantId, 5) << "a doll registered before takes part";
}

TEST_F(OnlineTest, NeverDressingAndNeverRegisteredReturnsToTheMenu) {
  engine::ScopedLogCapture log;
  InstaContestOnlineManager& m = MakeOnline();
  ScheduleIn(0);
  // An id alone is not enough: no doll was sent and none was registered before, so the contest is
  // left after one call, with no retry.
  server->standing["register_doll"] = OkJson(RegisterReply({.id = 8, .dollText = ""}));
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return !root.menus.empty(); }));
  EXPECT_TRUE(
      log.Contains("[Online] Registering doll, but dolldata is null and not registered before. Exit."));
  EXPECT_EQ(server->Count("register_doll"), 1u);
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
}

TEST_F(OnlineTest, AScheduleThatNeverComesStopsTheLoadingAndOpensTheMenu) {
  InstaContestOnlineManager& m = MakeOnline();
  // A timeout, a 500 and a refusal by returnCode each cost one try; the schedule is given up after
  // the third.
  server->once["contest_info"] = {TimedOut(), engine::FakeHttpTransport::Reply::Status(500),
                                  OkJson(R"({"returnCode":-1,"message":"closed"})")};
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return !root.menus.empty(); }));
  EXPECT_EQ(server->Count("contest_info"), 3u);
  EXPECT_EQ(menu.shows, 1);
  EXPECT_EQ(menu.hides, 1);
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity) << "the status is not changed";
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Online), (std::vector<S>{S::WaitingUserActivity}));
  EXPECT_FALSE(m.LoopRunning());
}

// A server that goes down in any phase sends the player back with the contest reset.
TEST_F(OnlineTest, AServerDownDuringAPhaseReturnsToTheMenu) {
  for (const std::string failing : {"register_doll", "get_group_dolls", "get_results"}) {
    SCOPED_TRACE(failing);
    // Without clearing, the menu opened in the pass before would end the wait below at once, and
    // the old forms could add to the count of three.
    root.menus.clear();
    server->forms.clear();
    InstaContestOnlineManager& m = MakeOnline();
    root.doll = DollData("anna");
    ScheduleIn(0);
    ServeContest();
    // This must come after ServeContest, which sets a good reply for the same call. ServeContest
    // also restores the call that failed in the pass before.
    server->standing[failing] = engine::FakeHttpTransport::Reply::Status(503);
    m.OnEnter();
    ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SelectingDoll; }));
    m.OnDressupInit();
    // The results are asked for only once the voting is over, 9 s into the schedule, and then come
    // the retries; hence a limit of 30 s instead of 20 s.
    ASSERT_TRUE(Until([&] { return !root.menus.empty(); }, 1800));
    EXPECT_EQ(server->Count(failing), 3u) << "three tries, no more";
    EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
    EXPECT_FALSE(m.LoopRunning());
    EXPECT_FALSE(m.CurrentTimeInfo().has_value());
    EXPECT_EQ(sleep.timeout, 30);
    // The manager is removed and the frames run before the next pass makes its own.
    engine::Destroy(m.gameObject());
    Frames(2);
  }
}

TEST_F(OnlineTest, VotesRetryOnlyTimeOuts) {
  // No contest is entered here: a vote request needs neither a schedule nor a running loop.
  InstaContestOnlineManager& m = MakeOnline();
  // Three timeouts use up the three tries, and the task then completes with false instead of
  // throwing.
  server->once["vote"] = {TimedOut(), TimedOut(), TimedOut()};
  auto timedOut = m.RequestGiveVote(3, 2);
  ASSERT_TRUE(Until([&] { return timedOut.IsCompleted(); }));
  EXPECT_FALSE(timedOut.GetResult());
  EXPECT_EQ(server->Count("vote"), 3u);

  server->once["vote"] = {engine::FakeHttpTransport::Reply::Status(500)};
  auto failed = m.RequestGiveVote(3, 2);
  ASSERT_TRUE(Until([&] { return failed.IsCompleted(); }));
  EXPECT_FALSE(failed.GetResult());
  EXPECT_EQ(server->Count("vote"), 4u) << "an error is not asked again";

  // One timeout and then an answer: the retry is enough for the vote to succeed.
  server->once["vote"] = {TimedOut(), OkJson(ParticipantsReply({}))};
  auto second = m.RequestGiveVote(3, 2);
  ASSERT_TRUE(Until([&] { return second.IsCompleted(); }));
  EXPECT_TRUE(second.GetResult());
}

TEST_F(OnlineTest, ResultsWaitForTheRegistration) {
  InstaContestOnlineManager& m = MakeOnline();
  root.doll = DollData("anna");
  ScheduleIn(0);
  ServeContest();
  // The registration never answers: neither dolls nor results are asked for.
  server->standing["register_doll"] = engine::FakeHttpTransport::Reply::NeverAnswers();
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SelectingDoll; }));
  m.OnDressupInit();
  // The phases follow the clock and not the answers, so RequestingResult is reached while the
  // registration is still open. The requests for dolls and results hold back until it is answered.
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::RequestingResult; }, 1800));
  EXPECT_EQ(server->Count("get_group_dolls"), 0u);
  EXPECT_EQ(server->Count("get_results"), 0u);
  m.OnExitToMainMenu();
  // These five seconds would bring out a request still waiting in the abandoned contest.
  Seconds(5);
  EXPECT_EQ(server->Count("get_results"), 0u) << "a left contest asks nothing more";
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
}

// A second entry while a contest's phase loop runs stops that loop: the statuses are never doubled.
TEST_F(OnlineTest, ASecondEntryNeverRunsTwoLoops) {
  engine::ScopedLogCapture log;
  InstaContestOnlineManager& m = MakeOnline();
  // The dressing opens in 2 s, which leaves time for the third entry while the second one's loop
  // still waits.
  ScheduleIn(2);
  m.OnEnter();
  m.OnEnter();  // while the first schedule request is still out
  ASSERT_TRUE(Until([&] { return m.LoopRunning(); }));
  m.OnEnter();  // while the loop waits for the dressing start
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SelectingDoll; }));
  // A second loop would report SelectingDoll again within this extra second.
  Seconds(1);
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Online),
            (std::vector<S>{S::WaitingUserActivity, S::SelectingDoll}));
  EXPECT_EQ(server->Count("contest_info"), 3u);
  EXPECT_TRUE(log.Contains("InstaContestTimeManagerCo[Online] : try stop -> break"));
  int begun = 0;
  // The search text has to match the log's own wording, spelling included.
  for (const auto& line : log.Lines()) begun += line.text.find(": begined") != std::string::npos ? 1 : 0;
  EXPECT_EQ(begun, 2) << "the loop of the first reply never began; the second's was stopped";
}

TEST_F(OnlineTest, DressingTwiceChangesTheStatusOnce) {
  InstaContestOnlineManager& m = MakeOnline();
  ScheduleIn(0);
  m.OnEnter();
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::SelectingDoll; }));
  m.OnDressupInit();
  // The second call sets the menu mode again but leaves the status and the sleep setting alone. If
  // it saved the timeout once more, it would save -1 as the old value and the display would never
  // sleep again.
  m.OnDressupInit();
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Online),
            (std::vector<S>{S::WaitingUserActivity, S::SelectingDoll, S::Dressing}));
  EXPECT_EQ(menu.modes,
            (std::vector<MenuMode>{MenuMode::InstaContest, MenuMode::Default, MenuMode::Default}));
  EXPECT_EQ(sleep.sets, (std::vector<int>{-1})) << "kept awake once";
  m.OnExit();
  EXPECT_EQ(sleep.sets, (std::vector<int>{-1, 30})) << "restored once";
  // The old timeout is already back, so a second exit has nothing to restore.
  m.OnExit();
  EXPECT_EQ(sleep.sets.size(), 2u);
  EXPECT_EQ(menu.modes.back(), MenuMode::Default);
}

}  // namespace
}  // namespace game::testing

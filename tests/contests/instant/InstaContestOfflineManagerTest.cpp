// The offline instant contest: the four server dolls beside the player's, the player's ratings, the
// simulated voters, the ranking, and the switch between the two managers.

#include <gtest/gtest.h>

#include "engine/platform/RandomGenerator.h"
#include "tests/contests/instant/InstantFixture.h"

namespace game::testing {
namespace {

using S = InstaContestStatus;
using C = Category;

// Builds a contestant without a server reply. The slots hold default states, since the scores
// expected below depend on the worn categories; a category listed twice would still be one item.
InstaContestantsDoll Entry(int id, std::vector<Category> worn, bool me = false, int votes = 0) {
  InstaContestantsDoll e;
  e.DollData = DollData("doll" + std::to_string(id));
  for (Category c : worn) e.DollData.DollState().DollItems().insert_or_assign(c, SkeletonSlotState());
  e.ParticipantId = id;
  e.Votes = votes;
  e.IsMe = me;
  return e;
}

TEST(InstaContestBotsTest, OutfitScoresCountDressesTwiceAndNoneNever) {
  EXPECT_EQ(InstaContestOfflineManager::OutfitScore(Entry(0, {}).DollData), 0);
  EXPECT_EQ(InstaContestOfflineManager::OutfitScore(Entry(0, {C::dress}).DollData), 2);
  EXPECT_EQ(InstaContestOfflineManager::OutfitScore(Entry(0, {C::None, C::hair}).DollData), 1);
  // The dress gives 2 and the six other pieces 1 each: 2 + 6 = 8.
  EXPECT_EQ(InstaContestOfflineManager::OutfitScore(
                Entry(0, {C::dress, C::hair, C::eye, C::socks, C::shoes, C::glasses, C::top}).DollData),
            8);
}

TEST(InstaContestBotsTest, EveryOtherDollVotesForItselfAndByOutfit) {
  // The player (score 1), a dress only (2), dress + two (4), dress + four (6), dress + six (8).
  InstaContestParticipantDolls table;
  table.ContestantsDolls = {
      Entry(0, {C::hair}, true, 5), Entry(1, {C::dress}, false, 4),
      Entry(2, {C::dress, C::hair, C::eye}, false, 3),
      Entry(3, {C::dress, C::hair, C::eye, C::socks, C::shoes}, false, 2),
      Entry(4, {C::dress, C::hair, C::eye, C::socks, C::shoes, C::glasses, C::top}, false, 1)};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Each seed votes on a fresh copy; otherwise the votes of earlier seeds would add up and the
    // sums below would not hold.
    InstaContestParticipantDolls voted = table;
    engine::RandomGenerator random(seed);
    // The four dolls without IsMe are the voters. Each gives itself 5 and rates the others by
    // outfit. The player casts no votes here, so a bot gets ratings from three others and the
    // player from four.
    InstaContestOfflineManager::VotingBots(voted, random);
    const auto& v = voted.ContestantsDolls;
    EXPECT_EQ(v[0].Votes, 5 + 0) << "four voters give a score of 1 nothing";
    EXPECT_EQ(v[1].Votes, 4 + 5 + 3 * 1) << "its own 5 and 1 from each of the three other voters";
    EXPECT_EQ(v[2].Votes, 3 + 5 + 3 * 2);
    // A score of 6 brings 3 or 4 from a voter, so the total lies between 2 + 5 + 9 = 16 and 2 + 5
    // + 12 = 19. The choice is random, which is why a range is checked over 40 seeds.
    EXPECT_GE(v[3].Votes, 2 + 5 + 3 * 3);
    EXPECT_LE(v[3].Votes, 2 + 5 + 3 * 4);
    EXPECT_GE(v[4].Votes, 1 + 5 + 3 * 4);
    EXPECT_LE(v[4].Votes, 1 + 5 + 3 * 5);
  }
}

TEST(InstaContestBotsTest, RankingSortsByVotesAndKeepsThePlayersMark) {
  InstaContestParticipantDolls table;
  // The bots wear nothing and score 0, so they get no votes but their own 5. Their sums become 0 +
  // 5 = 5, 12 + 5 = 17 and 1 + 5 = 6, which gives the order 0, 2, 3, 1.
  table.ContestantsDolls = {Entry(0, {C::dress, C::hair, C::eye}, true, 30), Entry(1, {}, false, 0),
                            Entry(2, {}, false, 12), Entry(3, {}, false, 1)};
  engine::RandomGenerator random(3);
  // RankResult lets the bots vote before it sorts, so calling VotingBots first would count their
  // votes twice.
  InstaContestOfflineManager::RankResult(table, random);
  const auto& r = table.ContestantsDolls;
  // Bots: the player's doll gets 2 from each of three voters; each bot gets only its own 5.
  EXPECT_EQ(r[0].ParticipantId, 0);
  EXPECT_EQ(r[0].Votes, 36);
  EXPECT_TRUE(r[0].IsMe);
  EXPECT_EQ(r[1].ParticipantId, 2);
  EXPECT_EQ(r[2].ParticipantId, 3);
  EXPECT_EQ(r[3].ParticipantId, 1);
  const int stars[] = {5, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].Position, i);
    EXPECT_EQ(r[i].Stars, stars[i]);
    EXPECT_EQ(r[i].IsMe, i == 0);
  }
}

class OfflineTest : public InstantTest {};

TEST_F(OfflineTest, APlayedContestIsRankedOnTheDevice) {
  engine::ScopedLogCapture log;
  root.doll = DollData("bella");
  // The dress makes the player's outfit score 2, which the final vote count depends on.
  root.doll->DollState().DollItems().insert_or_assign(C::dress, SkeletonSlotState());
  progress.points = 250;
  // Doll 303 has an empty text and is dropped, which leaves four rivals. The player's own doll
  // comes from the root and not from this reply.
  server->standing["get_dolls"] = OkJson(ParticipantsReply({{301, DollText("anna", {C::dress}), 12, 40},
                                                            {302, DollText("cora"), 0},
                                                            {303, "", 0},
                                                            {304, DollText("dina", {C::hair}), 2},
                                                            {305, DollText("emma", {C::eye}), 1}}));
  InstaContestOfflineManager& m = MakeOffline();
  m.OnEnter();
  ASSERT_EQ(root.games.size(), 1u);
  EXPECT_EQ(root.games[0].GameMode, GameMode::InstaContestVote);
  EXPECT_EQ(root.games[0].StartScreen, ScreenNames::Podium);
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity) << "entering only opens the podium";

  m.OnDressupEnter();
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::Voting; }));
  ASSERT_EQ(server->Count("get_dolls"), 1u);
  EXPECT_EQ(FieldOf(server->forms["get_dolls"][0], "limit"), "4");
  EXPECT_FALSE(FieldOf(server->forms["get_dolls"][0], "hardware_id").empty());
  const auto& dolls = m.CurrentPerformDolls()->ContestantsDolls;
  ASSERT_EQ(dolls.size(), 5u) << "the player and the four usable server dolls";
  EXPECT_TRUE(dolls[0].IsMe);
  EXPECT_EQ(dolls[0].DollData.DollName(), "bella");
  EXPECT_EQ(dolls[0].ProgressPoints, 250);
  for (int i = 0; i < 5; ++i) {
    // The server ids 301 to 305 are replaced by list positions, with the player at 0. Votes must
    // use these new ids.
    EXPECT_EQ(dolls[i].ParticipantId, i);
    EXPECT_EQ(dolls[i].DollData.Id(), i);
  }
  EXPECT_EQ(dolls[1].Votes, 12) << "a server doll's votes count from the start";

  // A second entry of the podium while the contest runs changes nothing.
  m.OnDressupEnter();
  // The ratings run from 5 for the player down to 1 for doll 4. Doll 1 gets 4 on top of the 12
  // from the server, so 16.
  for (int id = 0; id < 5; ++id) {
    auto vote = m.RequestGiveVote(id, 5 - id);
    ASSERT_TRUE(Until([&] { return vote.IsCompleted(); }));
    EXPECT_TRUE(vote.GetResult());
  }
  // An unknown id still completes with true, so the result does not tell whether a doll was found.
  auto unknown = m.RequestGiveVote(77, 5);
  ASSERT_TRUE(Until([&] { return unknown.IsCompleted(); }));
  EXPECT_TRUE(unknown.GetResult());
  EXPECT_EQ(m.CurrentPerformDolls()->ContestantsDolls[0].Votes, 5);
  EXPECT_EQ(m.CurrentPerformDolls()->ContestantsDolls[1].Votes, 16);

  m.OnCastAllVotes();
  EXPECT_EQ(m.CurrentStatus(), S::RequestingResult);
  ASSERT_TRUE(Until([&] { return m.CurrentStatus() == S::Resulting; }));
  // Each status appears once, so the second OnDressupEnter did not restart the contest.
  EXPECT_EQ(statuses.Statuses(InstaContestMode::Offline),
            (std::vector<S>{S::WaitingUserActivity, S::SendDressingData, S::RequestingDolls, S::Voting,
                            S::RequestingResult, S::Resulting}));
  const auto& table = m.CurrentResultTable()->ContestantsDolls;
  ASSERT_EQ(table.size(), 5u);
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_GE(table[i - 1].Votes, table[i].Votes);
  int mine = 0;
  for (const auto& e : table) {
    if (e.IsMe) {
      ++mine;
      EXPECT_EQ(e.ParticipantId, 0);
      EXPECT_EQ(e.Stars, InstaContestParticipantDolls::StarsOfPosition(e.Position));
      // Her own 5 ratings and a dress (score 2) from each of the four voters.
      EXPECT_EQ(e.Votes, 5 + 4);
    }
  }
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(popUps.calls, (std::vector<std::string>{"close ICServerRequest"}));
  EXPECT_TRUE(log.Contains("ICOffline[Offline]: Voting -> RequestingResult"));

  m.OnExitToMainMenu();
  // Leaving drops the result table as well as the status. The stop message reads "not run" because
  // the offline contest had no phase loop going.
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
  EXPECT_FALSE(m.CurrentResultTable().has_value());
  EXPECT_TRUE(log.Contains("InstaContestTimeManagerCo[Offline]: try stop -> not run"));
}

TEST_F(OfflineTest, NoServerDollsSendThePlayerBack) {
  root.doll = DollData("bella");
  // A timeout, an HTTP error and a refusal by returnCode each use up one try. After the third the
  // manager gives up and opens the menu.
  server->once["get_dolls"] = {TimedOut(), engine::FakeHttpTransport::Reply::Status(502),
                               OkJson(R"({"returnCode":-3})")};
  InstaContestOfflineManager& m = MakeOffline();
  m.OnDressupEnter();
  ASSERT_TRUE(Until([&] { return !root.menus.empty(); }));
  EXPECT_EQ(server->Count("get_dolls"), 3u);
  EXPECT_EQ(root.menus[0], SreenSwitchAllowAction::All);
  EXPECT_EQ(m.CurrentStatus(), S::WaitingUserActivity);
  EXPECT_FALSE(m.CurrentPerformDolls().has_value());
}

TEST_F(OfflineTest, TheOnlineOnlyCallsFail) {
  InstaContestOfflineManager& m = MakeOffline();
  // The offline contest has no server schedule to hand out, and online the voting ends by the
  // schedule, not by a call. Using the wrong manager throws rather than doing nothing.
  EXPECT_THROW((void)m.CurrentTimeInfo(), std::logic_error);
  EXPECT_THROW(m.OnExit(), std::logic_error);
  InstaContestOnlineManager& on = MakeOnline();
  EXPECT_THROW(on.OnCastAllVotes(), std::logic_error);
}

TEST_F(OfflineTest, TheSwitchEntersAndForgetsTheManagerOfAMode) {
  InstaContestOfflineManager& off = MakeOffline();
  InstaContestOnlineManager& on = MakeOnline();
  engine::GameObject& go = engine.scene().CreateGameObject("InstaContestSwitchManagers");
  // The object stays inactive until both managers are listed, so the switch becomes active with
  // its list filled.
  go.SetActive(false);
  auto& sw = go.AddComponent<InstaContestSwitchManagers>();
  sw.icMonoManagers = {engine::Ref<engine::Component>(&on), engine::Ref<engine::Component>(&off)};
  go.SetActive(true);
  EXPECT_EQ(sw.CurrentMode(), InstaContestMode::Nothing);
  EXPECT_FALSE(sw.CurrentStatus().has_value());
  EXPECT_THROW(sw.GetICManager(InstaContestMode::Nothing), std::invalid_argument);

  EnterInstaContest(InstaContestMode::Offline);
  EXPECT_EQ(sw.CurrentMode(), InstaContestMode::Offline);
  EXPECT_EQ(sw.CurrentStatus(), S::WaitingUserActivity);
  EXPECT_EQ(root.games.size(), 1u);
  // The dressing entry gets a contest under way, so the exit has something to reset: the manager
  // must fall back to WaitingUserActivity and the mode to Nothing.
  off.OnDressupEnter();
  ExitInstaContestToMainMenu();
  EXPECT_EQ(sw.CurrentMode(), InstaContestMode::Nothing);
  EXPECT_EQ(off.CurrentStatus(), S::WaitingUserActivity);
}

}  // namespace
}  // namespace game::testing

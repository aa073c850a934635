/*
 * Drives the instant contest through its HTTP scripts on a clock moved by hand: registration while
 * dressing, then voting, then results. The fixture schedules one contest at the clock's start, and
 * its helpers end in Post, so tests read the returnCode and data a client would get. Phases change
 * only through AdvanceSeconds, so calls must follow the contest's order. Where a test needs
 * entries or settings that no request gives, it reaches into the server's InstantContest directly.
 * The last test needs no server and checks that bad schedules throw.
 */
#include "ServerTestSupport.h"

#include <set>

namespace gameserver::test {
namespace {

int Code(ReturnCode code) { return static_cast<int>(code); }

// The schedule counts in seconds, the test clock in milliseconds.
constexpr std::int64_t kStart = kStartMs / 1000;

class InstantContestTest : public ServerTest {
 protected:
  void SetUp() override {
    // Must come first: it creates server_ and sets the clock to kStartMs, the moment the schedule
    // below is built on.
    ServerTest::SetUp();
    // Dressing [0, 100), pause, voting [110, 200), results until 260, relative to the test start.
    contestId_ = server_->Instant().Schedule({0, kStart, kStart + 100, kStart + 110, kStart + 200, kStart + 260, 25});
  }

  Answer Action(const std::string& id, const std::string& action, std::vector<Section> extra = {}) {
    std::vector<Section> form = {{"action", action}, {"hardware_id", id}};
    form.insert(form.end(), extra.begin(), extra.end());
    return Post("/dress_impress.php", form);
  }

  // An empty doll leaves out the doll_text section altogether, which asks for an existing entry
  // instead of sending a blank doll.
  Answer Register(const std::string& id, const std::string& doll = R"({"id":0,"items":[]})") {
    return doll.empty() ? Action(id, "register_doll") : Action(id, "register_doll", {{"doll_text", doll}});
  }

  Answer VoteFor(const std::string& id, int participant, int stars) {
    return Action(id, "vote", {{"voted_participant_id", std::to_string(participant)}, {"vote_count", std::to_string(stars)}});
  }

  // Returned by Schedule; needed to add or list entries of this contest without a request.
  std::int32_t contestId_ = 0;
};

TEST_F(InstantContestTest, ContestInfoAnnouncesTheScheduleWithTheServerClock) {
  const auto answer = Action(UserId("dev-1"), "contest_info");
  ASSERT_EQ(answer.body["returnCode"], 0);
  const auto& data = answer.body["data"];
  EXPECT_EQ(data["server_time_gmt"], kStart);
  EXPECT_EQ(data["dressing_start_time"], kStart);
  EXPECT_EQ(data["dressing_end_time"], kStart + 100);
  EXPECT_EQ(data["voting_start_time"], kStart + 110);
  EXPECT_EQ(data["voting_end_time"], kStart + 200);
  EXPECT_EQ(data["contest_end_time"], kStart + 260);
  EXPECT_EQ(data["theme_number"], 25);
}

TEST_F(InstantContestTest, AfterTheLastContestNothingIsAnnouncedUnlessARepeatingScheduleRuns) {
  // Second 260 is the contest's end, and the end itself no longer belongs to the contest.
  AdvanceSeconds(260);
  EXPECT_EQ(Action(UserId("dev-2"), "contest_info").body["returnCode"], Code(ReturnCode::NoContest));
  // Cycles begin on multiples of 600 seconds. kStart is 12:00:00 UTC and such a multiple, so at
  // kStart + 260 the running cycle began at kStart. Its phases take 180 + 10 + 120 + 60 = 370
  // seconds, so it ends at kStart + 370, after the current time.
  server_->Instant().SetCycle(InstantContestCycle{600, 180, 10, 120, 60});
  const auto answer = Action(UserId("dev-2"), "contest_info");
  ASSERT_EQ(answer.body["returnCode"], 0);
  const std::int64_t begin = answer.body["data"]["dressing_start_time"];
  EXPECT_EQ(begin % 600, 0);
  EXPECT_LE(begin, kStart + 260);
  EXPECT_GT(answer.body["data"]["contest_end_time"].get<std::int64_t>(), kStart + 260);
}

TEST_F(InstantContestTest, RegistrationWithADollGivesAnEntryAndAgainWithoutOneFindsIt) {
  const std::string me = UserId("dev-3");
  server_->Users().SetInventory(me, {{"global_dollstar", 17}});
  const auto first = Register(me);
  ASSERT_EQ(first.body["returnCode"], 0) << first.raw;
  const auto& entry = first.body["data"];
  EXPECT_EQ(entry["contest_id"], contestId_);
  EXPECT_GT(entry["participant_id"].get<int>(), 0);
  EXPECT_EQ(entry["already_registered"], false);
  EXPECT_EQ(entry["votes_received"], 0);
  EXPECT_EQ(entry["stars"], 17) << "the owner's star points come from the inventory";
  EXPECT_EQ(entry["doll_text"], R"({"id":0,"items":[]})");

  // At second 100 dressing is over, yet a player who already has an entry can still ask for it.
  AdvanceSeconds(100);
  const auto again = Register(me, "");
  ASSERT_EQ(again.body["returnCode"], 0);
  EXPECT_EQ(again.body["data"]["participant_id"], entry["participant_id"]);
  EXPECT_EQ(again.body["data"]["already_registered"], true);
  EXPECT_EQ(server_->Instant().Entries(contestId_).size(), 1u);
}

TEST_F(InstantContestTest, RegistrationRefusals) {
  const std::string me = UserId("dev-4");
  // With neither a doll nor an earlier entry there is nothing to find.
  EXPECT_EQ(Register(me, "").body["returnCode"], Code(ReturnCode::NotRegistered));
  EXPECT_EQ(Register(me, "not a doll").body["returnCode"], Code(ReturnCode::MalformedField));
  // Valid JSON is not enough: an array is refused as malformed, just like plain text.
  EXPECT_EQ(Register(me, "[1,2]").body["returnCode"], Code(ReturnCode::MalformedField));
  EXPECT_TRUE(server_->Instant().Entries(contestId_).empty());
  // At second 200 voting is over but the contest still runs until 260, so the refusal is
  // WrongPhase. At 300 it has ended and the answer becomes NoContest.
  AdvanceSeconds(200);
  EXPECT_EQ(Register(me).body["returnCode"], Code(ReturnCode::WrongPhase));
  AdvanceSeconds(100);
  EXPECT_EQ(Register(me).body["returnCode"], Code(ReturnCode::NoContest));
}

TEST_F(InstantContestTest, GroupsFillInRegistrationOrder) {
  // Five players at a size of three make one group of three and one of two; the last group simply
  // stays short.
  server_->Instant().SetGroupSize(3);
  std::vector<std::string> players;
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) {
    players.push_back(UserId("dev-group-" + std::to_string(i)));
    ids.push_back(Register(players.back()).body["data"]["participant_id"]);
  }
  // Dressing is still on at second 0, so groups are withheld. At second 100, in the pause before
  // voting, they can already be fetched.
  EXPECT_EQ(Action(players[0], "get_group_dolls").body["returnCode"], Code(ReturnCode::WrongPhase));
  AdvanceSeconds(100);
  // Keeps the order of the answer, so the comparisons below check the order within a group as well
  // as its members.
  auto idsOf = [](const Answer& answer) {
    std::vector<int> out;
    for (const auto& entry : answer.body["data"]) out.push_back(entry["participant_id"]);
    return out;
  };
  EXPECT_EQ(idsOf(Action(players[1], "get_group_dolls")), (std::vector<int>{ids[0], ids[1], ids[2]}));
  EXPECT_EQ(idsOf(Action(players[4], "get_group_dolls")), (std::vector<int>{ids[3], ids[4]}));
  EXPECT_EQ(Action(UserId("dev-absent"), "get_group_dolls").body["returnCode"], Code(ReturnCode::NotRegistered));
}

TEST_F(InstantContestTest, StarsCountOncePerVoterAndTheResultsRankByThem) {
  const std::string me = UserId("dev-5");
  const int mine = Register(me).body["data"]["participant_id"];
  // The last two arguments are the votes already received and the owner's star points: bot starts
  // with 2 votes and 30 points, quiet with 0 votes and 5 points.
  const int bot = server_->Instant().AddEntry(contestId_, R"({"id":1})", 2, 30);
  const int quiet = server_->Instant().AddEntry(contestId_, R"({"id":2})", 0, 5);
  EXPECT_EQ(VoteFor(me, bot, 3).body["returnCode"], Code(ReturnCode::WrongPhase)) << "voting has not begun";

  AdvanceSeconds(110);
  EXPECT_EQ(VoteFor(me, bot, 3).body["returnCode"], 0);
  // The first rating made 2 + 3 = 5 votes. The second takes the 3 back and adds 5, which gives 7
  // and not 10. Index 1 in the answer is bot, the second entry made.
  const auto replaced = VoteFor(me, bot, 5);
  ASSERT_EQ(replaced.body["returnCode"], 0);
  EXPECT_EQ(replaced.body["data"][1]["votes_received"], 7) << "2 before, and the later rating replaces the earlier";
  // Only players with an entry of their own may vote; this device never registered.
  EXPECT_EQ(VoteFor(UserId("dev-6"), bot, 1).body["returnCode"], Code(ReturnCode::NotRegistered));
  EXPECT_EQ(VoteFor(me, quiet + 100, 1).body["returnCode"], Code(ReturnCode::UnknownParticipant));
  // Five stars were accepted above, so six is the first rating too high.
  EXPECT_EQ(VoteFor(me, mine, 6).body["returnCode"], Code(ReturnCode::MalformedField));
  EXPECT_EQ(Action(me, "vote", {{"voted_participant_id", std::to_string(bot)}}).body["returnCode"], Code(ReturnCode::MissingField));
  VoteFor(me, quiet, 4);
  EXPECT_EQ(Action(me, "get_results").body["returnCode"], Code(ReturnCode::WrongPhase));

  // 110 + 90 = 200: the second that closes voting also opens the results.
  AdvanceSeconds(90);
  EXPECT_EQ(VoteFor(me, quiet, 5).body["returnCode"], Code(ReturnCode::WrongPhase)) << "voting has ended";
  const auto results = Action(me, "get_results");
  ASSERT_EQ(results.body["returnCode"], 0);
  std::vector<int> order;
  for (const auto& entry : results.body["data"]) order.push_back(entry["participant_id"]);
  // Final votes are 7, 4 and 0, so the ranking differs from the order of entry, which was mine,
  // bot, quiet.
  EXPECT_EQ(order, (std::vector<int>{bot, quiet, mine}));
  EXPECT_EQ(results.body["data"][0]["stars"], 30);

  // The clock goes from 200 past the end at 260 to one second short of the full grace period.
  AdvanceSeconds(60 + InstantContest::kGraceSeconds - 1);
  EXPECT_EQ(Action(me, "get_results").body["returnCode"], 0) << "a late client still gets its results";
}

TEST_F(InstantContestTest, UnknownOrMissingActionIsRefused) {
  const std::string me = UserId("dev-7");
  EXPECT_EQ(Action(me, "dance").body["returnCode"], Code(ReturnCode::UnknownAction));
  EXPECT_EQ(Post("/dress_impress.php", {{"hardware_id", me}}).body["returnCode"], Code(ReturnCode::MissingField));
  // The inventory scripts call this section hw_id, but here only hardware_id counts, so the id is
  // reported as missing.
  EXPECT_EQ(Post("/dress_impress.php", {{"action", "contest_info"}, {"hw_id", me}}).body["returnCode"],
            Code(ReturnCode::MissingField));
}

TEST_F(InstantContestTest, OfflineDollsAreDrawnFromOthersUpToTheLimit) {
  const std::string me = UserId("dev-8");
  Register(me, R"({"mine":true})");
  // Holds the ids this player may draw: six offline dolls and the other player's entry, seven in
  // all. The player's own entry is deliberately not added.
  std::set<int> pool;
  for (int i = 0; i < 6; ++i) pool.insert(server_->Instant().AddOfflineDoll("{\"n\":" + std::to_string(i) + "}", i, 10));
  pool.insert(Register(UserId("dev-9"), R"({"theirs":true})").body["data"]["participant_id"].get<int>());

  const auto answer = Post("/get_dolls.php", {{"limit", "4"}, {"hardware_id", me}});
  ASSERT_EQ(answer.body["returnCode"], 0);
  ASSERT_EQ(answer.body["data"].size(), 4u);
  std::set<int> drawn;
  for (const auto& doll : answer.body["data"]) {
    EXPECT_TRUE(pool.count(doll["participant_id"].get<int>())) << "the player's own doll is never drawn";
    EXPECT_FALSE(doll["doll_text"].get<std::string>().empty());
    drawn.insert(doll["participant_id"].get<int>());
  }
  // The set drops repeats, so four ids in it mean four different dolls.
  EXPECT_EQ(drawn.size(), 4u) << "no doll twice";
  // A limit above the pool size is no error and returns the whole pool of seven.
  EXPECT_EQ(Post("/get_dolls.php", {{"limit", "100"}, {"hardware_id", me}}).body["data"].size(), pool.size());

  // 100 was accepted just above, so 101 is the first value too high. An empty value is malformed,
  // whereas leaving the section out, as below, is a missing field.
  for (const char* limit : {"0", "101", "four", ""}) {
    EXPECT_EQ(Post("/get_dolls.php", {{"limit", limit}, {"hardware_id", me}}).body["returnCode"],
              Code(ReturnCode::MalformedField))
        << limit;
  }
  EXPECT_EQ(Post("/get_dolls.php", {{"hardware_id", me}}).body["returnCode"], Code(ReturnCode::MissingField));
}

TEST(InstantContestSchedule, TimesOutOfOrderAreAProgrammingError) {
  const auto secrets = ServerSecrets::FromBuild();
  UserIdCheck check(RemoteUserIdCodec(secrets.userIdKeyPrefix, secrets.userIdIv));
  InstantContest contest(check, nullptr, 1);
  // Dressing would start and end at 100, and an empty dressing phase is not allowed.
  EXPECT_THROW(contest.Schedule({0, 100, 100, 110, 200, 260, 0}), std::invalid_argument);
  // Voting would begin at 90, before dressing ends at 100.
  EXPECT_THROW(contest.Schedule({0, 0, 100, 90, 200, 260, 0}), std::invalid_argument);
  // Phases of 370 seconds in total cannot fit into a cycle of 60.
  EXPECT_THROW(contest.SetCycle(InstantContestCycle{60, 180, 10, 120, 60}), std::invalid_argument);
  // Between phases equal times are fine: the pause and the results phase may both last zero
  // seconds.
  const auto id = contest.Schedule({0, 0, 100, 100, 200, 200, 0});
  // The same times were accepted one line earlier, so it is the id already in use that is refused.
  EXPECT_THROW(contest.Schedule({id, 0, 100, 100, 200, 200, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace gameserver::test

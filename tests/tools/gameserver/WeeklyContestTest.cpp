/*
 * Takes the weekly contest through its cycle of preparation, when pictures are uploaded, and
 * voting, after which the next contest begins. The fixture starts each test in contest 1 with
 * short phases, and AdvanceSeconds carries the server from one phase to the next. Upload, Time,
 * Contestants and Vote each build one request type of the same endpoint. Entries that need a set
 * score or picture address go straight into Weekly(), which is also where the tests check what was
 * kept.
 */
#include "ServerTestSupport.h"

#include "tools/gameserver/ContestToken.h"

namespace gameserver::test {
namespace {

int Code(ReturnCode code) { return static_cast<int>(code); }

// Only the 8-byte PNG signature is real and the rest is filler, which is enough for the upload
// check. Different fill letters give pictures with different bytes. The default 160 bytes are long
// enough for a token, while 100 are refused as too short.
std::string Png(char fill, std::size_t size = 160) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png.resize(size, fill);
  return png;
}

class WeeklyContestTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // Durations are in milliseconds: 100 seconds of preparation, then 50 of voting. With the end
    // time set below, voting opens at second 100 and contest 2 starts at second 150; the
    // AdvanceSeconds calls in the tests rely on these two marks.
    server_->Weekly().SetPhaseDurations(100'000, 50'000);
    server_->Weekly().SetPhase({1, WeeklyPhase::Preparation, kStartMs + 100'000});
  }

  // The token is computed from the very bytes being sent, so it matches the picture. If no token
  // can be computed, an empty code is sent and the server is left to judge it. The level becomes
  // the entry's dollstars.
  Answer Upload(const std::string& userId, const std::string& png, const std::string& level = "12") {
    const auto token = ContestToken::Compute(ServerSecrets::FromBuild().contestSalt, png);
    return Post("/fashion_contest.php", {{"request_type", "2"}, {"user_id", userId},
                                         {"image_data", png, "dollimage.png"}, {"code", token.value_or("")},
                                         {"user_level", level}});
  }

  Answer Time(const std::string& userId) { return Post("/fashion_contest.php", {{"request_type", "0"}, {"user_id", userId}}); }

  Answer Contestants(const std::string& userId) {
    return Post("/fashion_contest.php", {{"request_type", "1"}, {"user_id", userId}, {"package_name", "com.example.salon"}});
  }

  Answer Vote(const std::string& userId, std::int32_t candidate, bool cancel = false) {
    std::vector<Section> form = {{"request_type", "3"}, {"user_id", userId}, {"candidate_id", std::to_string(candidate)}};
    // The field is added only for a real cancel, since the server refuses "cancel" with the value
    // "0".
    if (cancel) form.push_back({"cancel", "1"});
    return Post("/fashion_contest.php", form);
  }
};

TEST_F(WeeklyContestTest, TimeReplyStatesContestPhaseCountdownAndServerClock) {
  // The third value is the moment the phase ends. 10,500 ms are left, which must be shown as 11
  // and not 10, so the countdown does not reach zero while the phase still runs.
  server_->Weekly().SetPhase({5, WeeklyPhase::Active, kStartMs + 10'500});
  const auto answer = Time(UserId("dev-1"));
  ASSERT_EQ(answer.body["returnCode"], 0);
  EXPECT_EQ(answer.body["data"]["contestId"], 5);
  EXPECT_EQ(answer.body["data"]["contestStatus"], 1);
  EXPECT_EQ(answer.body["data"]["timeUntilNextStatus"], 11) << "rounded up to whole seconds";
  EXPECT_EQ(answer.body["data"]["serverTime"], kStartMs);
}

TEST_F(WeeklyContestTest, PhasesFollowTheClockAndAFinishedContestKeepsItsLeaderboard) {
  const std::string me = UserId("dev-2");
  // The upload has to come before the clock moves, because pictures are taken only during
  // preparation.
  const auto myEntry = Upload(me, Png('a')).body["data"]["participantId"].get<int>();
  const int other = server_->Weekly().AddContestant({1, "", Png('b'), "", 0, 3});

  AdvanceSeconds(100);
  auto time = Time(me);
  EXPECT_EQ(time.body["data"]["contestId"], 1);
  EXPECT_EQ(time.body["data"]["contestStatus"], 1);
  EXPECT_EQ(time.body["data"]["timeUntilNextStatus"], 50);
  // This single vote decides the ranking: the other entry ends with one point more than the
  // uploaded one.
  Vote(me, other);

  // Second 150 closes contest 1 and opens the preparation of contest 2 with its full 100 seconds.
  // The old ranking stays readable under id 1, and the new contest starts with none.
  AdvanceSeconds(50);
  time = Time(me);
  EXPECT_EQ(time.body["data"]["contestId"], 2);
  EXPECT_EQ(time.body["data"]["contestStatus"], 0);
  EXPECT_EQ(time.body["data"]["timeUntilNextStatus"], 100);
  EXPECT_EQ(server_->Weekly().Leaderboard(1), (std::vector<std::int32_t>{other, myEntry}));
  EXPECT_TRUE(server_->Weekly().Leaderboard(2).empty());
}

TEST_F(WeeklyContestTest, LongClockJumpLandsOnTheRightContestAtOnce) {
  AdvanceSeconds(100 + 150 * 1000 + 10);  // into the voting of the contest 1000 cycles later
  const auto time = Time(UserId("dev-3"));
  EXPECT_EQ(time.body["data"]["contestId"], 1001);
  EXPECT_EQ(time.body["data"]["contestStatus"], 1);
  // Ten of the 50 voting seconds have passed, which leaves 40.
  EXPECT_EQ(time.body["data"]["timeUntilNextStatus"], 40);
}

TEST_F(WeeklyContestTest, ZeroDurationsHoldThePhaseWithANilCountdown) {
  server_->Weekly().SetPhaseDurations(0, 0);
  // This goes 900 seconds past the phase end set in the fixture. With zero durations the contest
  // must neither advance nor show a negative countdown.
  AdvanceSeconds(1000);
  const auto time = Time(UserId("dev-4"));
  EXPECT_EQ(time.body["data"]["contestId"], 1);
  EXPECT_EQ(time.body["data"]["contestStatus"], 0);
  EXPECT_EQ(time.body["data"]["timeUntilNextStatus"], 0);
}

TEST_F(WeeklyContestTest, UploadIsStoredServedAndReplacedBySecondUpload) {
  const std::string me = UserId("dev-5");
  const auto first = Upload(me, Png('a'), "12");
  ASSERT_EQ(first.body["returnCode"], 0) << first.raw;
  const auto& data = first.body["data"];
  EXPECT_EQ(data["contestId"], 1);
  EXPECT_GT(data["participantId"].get<int>(), 0);
  const std::string url = data["savedImage"];
  const std::string prefix = server_->BaseUrl() + "/contest_images/";
  // rfind with position 0 can match only at the start, so this tests for the prefix.
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  // The client wants a path, so the server's base address is cut from the front of the full URL.
  auto picture = client_->Get(url.substr(server_->BaseUrl().size()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, Png('a'));
  // HTTP dates count whole seconds, hence the division of the millisecond clock.
  EXPECT_EQ(picture->get_header_value("Last-Modified"), StaticHost::FormatHttpDate(kStartMs / 1000));

  AdvanceSeconds(30);
  // A second upload by the same user in the same contest replaces the first. Participant id and
  // URL stay the same, so only the picture bytes and its date tell the two apart.
  const auto second = Upload(me, Png('c'), "30");
  EXPECT_EQ(second.body["data"]["participantId"], data["participantId"]);
  EXPECT_EQ(second.body["data"]["savedImage"], url);
  picture = client_->Get(url.substr(server_->BaseUrl().size()));
  EXPECT_EQ(picture->body, Png('c'));
  EXPECT_EQ(picture->get_header_value("Last-Modified"), StaticHost::FormatHttpDate(kStartMs / 1000 + 30))
      << "a replaced picture is newer, so caches fetch it again";
  EXPECT_EQ(client_->Get("/contest_images/1_999.png")->status, 404);
  const auto entries = server_->Weekly().Contestants(1);
  ASSERT_EQ(entries.size(), 1u);
  // The level of the second upload replaced the 12 of the first; the two are not added.
  EXPECT_EQ(entries[0].dollstars, 30);
}

TEST_F(WeeklyContestTest, UploadRefusesBadFormsBadTokensAndTheVotingPhase) {
  const std::string me = UserId("dev-6");
  const std::string png = Png('a');
  const std::string token = *ContestToken::Compute(ServerSecrets::FromBuild().contestSalt, png);
  std::string changed = png;
  // The signature stays intact, so this picture passes as a PNG and fails only on its token. Byte
  // 105 has to be one that the token depends on.
  changed[105] = 'z';
  struct Case {
    const char* what;
    std::vector<Section> sections;
    ReturnCode expected;
  };
  // The order of the server's checks shows in the last two rows: their token does not fit the
  // bytes either, yet the answer is MalformedField, so the picture is checked before the token.
  // The picture must also arrive as a file, with a file name.
  const std::vector<Case> cases = {
      {"no image", {{"request_type", "2"}, {"user_id", me}, {"code", token}, {"user_level", "1"}}, ReturnCode::MissingField},
      {"image as text", {{"request_type", "2"}, {"user_id", me}, {"image_data", png}, {"code", token}, {"user_level", "1"}},
       ReturnCode::MalformedField},
      {"no code", {{"request_type", "2"}, {"user_id", me}, {"image_data", png, "dollimage.png"}, {"user_level", "1"}},
       ReturnCode::MissingField},
      {"no level", {{"request_type", "2"}, {"user_id", me}, {"image_data", png, "dollimage.png"}, {"code", token}},
       ReturnCode::MissingField},
      {"negative level",
       {{"request_type", "2"}, {"user_id", me}, {"image_data", png, "dollimage.png"}, {"code", token}, {"user_level", "-1"}},
       ReturnCode::MalformedField},
      {"token of other bytes",
       {{"request_type", "2"}, {"user_id", me}, {"image_data", changed, "dollimage.png"}, {"code", token}, {"user_level", "1"}},
       ReturnCode::BadToken},
      {"upper-case token",
       {{"request_type", "2"}, {"user_id", me}, {"image_data", png, "dollimage.png"}, {"code", "A" + token.substr(1)},
        {"user_level", "1"}},
       ReturnCode::BadToken},
      {"not a png",
       {{"request_type", "2"}, {"user_id", me}, {"image_data", std::string(160, 'x'), "dollimage.png"}, {"code", token},
        {"user_level", "1"}},
       ReturnCode::MalformedField},
      {"too short for a token",
       {{"request_type", "2"}, {"user_id", me}, {"image_data", Png('a', 100), "dollimage.png"}, {"code", token},
        {"user_level", "1"}},
       ReturnCode::MalformedField},
  };
  for (const auto& bad : cases) {
    const auto answer = Post("/fashion_contest.php", bad.sections);
    EXPECT_EQ(answer.body["returnCode"], Code(bad.expected)) << bad.what;
    // The raw reply is searched, so the token would be found in whichever field it appeared.
    EXPECT_EQ(answer.raw.find(token), std::string::npos) << "no reply may show the expected token";
  }
  EXPECT_TRUE(server_->Weekly().Contestants(1).empty());

  AdvanceSeconds(100);
  // The same picture with its right token is now refused, which leaves the phase as the only
  // reason.
  EXPECT_EQ(Upload(me, png).body["returnCode"], Code(ReturnCode::WrongPhase));
}

TEST_F(WeeklyContestTest, VotesCountOnlyWhileActiveAndCancelTakesBackOwnVotesOnly) {
  const std::string me = UserId("dev-7");
  // The entry starts with a score of 4, so the first vote counted must give 5. The vote sent
  // during preparation must not add to it.
  const int candidate = server_->Weekly().AddContestant({1, "", Png('b'), "", 4, 0});
  EXPECT_EQ(Vote(me, candidate).body["returnCode"], Code(ReturnCode::WrongPhase));

  AdvanceSeconds(100);
  EXPECT_EQ(Vote(me, candidate).body["data"]["score"], 5);
  // One user may vote for the same entry more than once, and a cancel takes back one vote: 4, 5,
  // 6, then 5 again.
  EXPECT_EQ(Vote(me, candidate).body["data"]["score"], 6);
  EXPECT_EQ(Vote(me, candidate, true).body["data"]["score"], 5);
  // This user has no vote on the entry, so there is nothing to take back and the score stays as it
  // was.
  EXPECT_EQ(Vote(UserId("dev-other"), candidate, true).body["returnCode"], Code(ReturnCode::UnknownParticipant));
  EXPECT_EQ(Vote(me, candidate + 100).body["returnCode"], Code(ReturnCode::UnknownParticipant));
  EXPECT_EQ(Post("/fashion_contest.php", {{"request_type", "3"}, {"user_id", me}, {"candidate_id", "x"}}).body["returnCode"],
            Code(ReturnCode::MalformedField));
  EXPECT_EQ(Post("/fashion_contest.php",
                 {{"request_type", "3"}, {"user_id", me}, {"candidate_id", std::to_string(candidate)}, {"cancel", "0"}})
                .body["returnCode"],
            Code(ReturnCode::MalformedField));
  // Still 5, so none of the refused requests above changed the score.
  EXPECT_EQ(server_->Weekly().Contestants(1)[0].score, 5);
}

TEST_F(WeeklyContestTest, ContestantsShowTheRunningContestWhileActiveAndTheFinishedOneInPreparation) {
  const std::string me = UserId("dev-8");
  const int mine = Upload(me, Png('a'), "9").body["data"]["participantId"];
  // An entry may carry a ready picture address in place of picture bytes; the reply passes that
  // address on unchanged.
  const int other = server_->Weekly().AddContestant({1, "", "", "http://pictures.example/x.png", 2, 40});
  AdvanceSeconds(100);
  auto answer = Contestants(me);
  ASSERT_EQ(answer.body["returnCode"], 0);
  EXPECT_EQ(answer.body["data"]["contestId"], 1);
  EXPECT_EQ(answer.body["data"]["myId"], mine);
  EXPECT_EQ(answer.body["data"]["league"], 0);
  EXPECT_EQ(answer.body["data"]["league_change"], 0);
  const auto& rows = answer.body["data"]["contestants"];
  ASSERT_EQ(rows.size(), 2u);
  // Rows come in order of entry, not of score: the uploaded picture has no votes yet stands before
  // the one with 2.
  EXPECT_EQ(rows[0]["participantId"], mine);
  EXPECT_EQ(rows[0]["dollstars"], 9);
  EXPECT_EQ(rows[1]["participantId"], other);
  EXPECT_EQ(rows[1]["pictureUrl"], "http://pictures.example/x.png");
  EXPECT_EQ(rows[1]["score"], 2);

  AdvanceSeconds(50);
  answer = Contestants(me);
  EXPECT_EQ(answer.body["data"]["contestId"], 1) << "contest 2 takes entries; contest 1's result is shown";
  EXPECT_EQ(answer.body["data"]["myId"], mine);
  // -1 tells a user that they have no entry in the contest shown.
  EXPECT_EQ(Contestants(UserId("dev-stranger")).body["data"]["myId"], -1);
  EXPECT_EQ(Post("/fashion_contest.php", {{"request_type", "1"}, {"user_id", me}}).body["returnCode"],
            Code(ReturnCode::MissingField));
}

TEST_F(WeeklyContestTest, TopDollsListTheBestPicturesOfTheLastFinishedContest) {
  const std::string me = UserId("dev-9");
  // Scores are 1, 9, 5 and 5, so two places go to the 9 and to one of the fives. The tie is
  // settled by order of entry, which leaves out the second five.
  server_->Weekly().SetTopCount(2);
  server_->Weekly().AddContestant({1, "", "", "u-low", 1, 0});
  server_->Weekly().AddContestant({1, "", "", "u-high", 9, 0});
  server_->Weekly().AddContestant({1, "", "", "u-tie-first", 5, 0});
  server_->Weekly().AddContestant({1, "", "", "u-tie-second", 5, 0});
  auto answer = Post("/get_weekend_dolls.php", {{"user_id", me}});
  EXPECT_EQ(answer.body["data"]["contest_id"], 1) << "before any contest finished, the running one stands in";

  AdvanceSeconds(150);
  // With 50 points this entry would lead, but contest 2 has not finished, so it must not appear.
  server_->Weekly().AddContestant({2, "", "", "u-new", 50, 0});
  answer = Post("/get_weekend_dolls.php", {{"user_id", me}});
  ASSERT_EQ(answer.body["returnCode"], 0);
  EXPECT_EQ(answer.body["data"]["contest_id"], 1);
  EXPECT_EQ(answer.body["data"]["image_urls"], nlohmann::json::parse(R"(["u-high","u-tie-first"])"));
  EXPECT_EQ(Post("/get_weekend_dolls.php", {{"hw_id", me}}).body["returnCode"], Code(ReturnCode::MissingField));
}

TEST_F(WeeklyContestTest, RequestTypeMustBeAKnownNumber) {
  const std::string me = UserId("dev-10");
  // The whole text is read as one number: "10" is not taken for type 1. A number outside the known
  // types, negative ones included, is UnknownAction, while text that is no number is
  // MalformedField. Even a known type still needs a well-formed user id.
  const std::vector<std::pair<std::vector<Section>, ReturnCode>> cases = {
      {{{"user_id", me}}, ReturnCode::MissingField},
      {{{"request_type", "4"}, {"user_id", me}}, ReturnCode::UnknownAction},
      {{{"request_type", "10"}, {"user_id", me}}, ReturnCode::UnknownAction},
      {{{"request_type", "-1"}, {"user_id", me}}, ReturnCode::UnknownAction},
      {{{"request_type", "zero"}, {"user_id", me}}, ReturnCode::MalformedField},
      {{{"request_type", "0"}}, ReturnCode::MissingField},
      {{{"request_type", "0"}, {"user_id", "bm90IGFuIGlk"}}, ReturnCode::MalformedField},
  };
  for (const auto& [sections, expected] : cases) {
    // The first section's value labels a failure; in the first row that is the user id, as no
    // request type is sent.
    EXPECT_EQ(Post("/fashion_contest.php", sections).body["returnCode"], Code(expected)) << sections[0].value;
  }
}

}  // namespace
}  // namespace gameserver::test

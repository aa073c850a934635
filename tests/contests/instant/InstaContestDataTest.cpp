// The instant contest's data: the schedule moved onto the device clock, the theme, and the contestant
// list built from a server reply.

#include <gtest/gtest.h>

#include "app/root/InstaContestTimeInfo.h"
#include "contests/instant/InstaContestParticipantDolls.h"
#include "engine/platform/Json.h"
#include "tests/contests/instant/InstantFixture.h"

namespace game::testing {
namespace {

// `base` is the start of the dressing; the other four times follow in steps of 10 s, so base + 40
// is the end of the contest.
InstaContestPrepeareResponse Reply(int64_t server, int64_t base, int theme) {
  InstaContestPrepeareResponse r;
  EXPECT_TRUE(
      engine::FromJson(InfoReply(server, base, base + 10, base + 20, base + 30, base + 40, theme), r));
  return r;
}

InstaContestParticipantsResponse Participants(const std::vector<Participant>& list) {
  InstaContestParticipantsResponse r;
  EXPECT_TRUE(engine::FromJson(ParticipantsReply(list), r));
  return r;
}

TEST(InstaContestTimeInfoTest, ThemeNumbersMapOntoTheThirtyNineThemes) {
  // A number of 100 gives the same theme as 0, and 125 the same as 25. Negative numbers are not
  // clamped: -50 lands on -18, below the first theme.
  const std::pair<int, int> cases[] = {{0, 1},   {25, 11},  {50, 20}, {75, 29},  {99, 39},
                                       {100, 1}, {125, 11}, {-1, 1},  {-50, -18}};
  for (const auto& [number, theme] : cases) {
    EXPECT_EQ(InstaContestTimeInfo::ThemeIdOf(number), theme) << "theme number " << number;
  }
}

TEST(InstaContestTimeInfoTest, PhaseTimesFollowTheDeviceClock) {
  const int64_t server = 1'800'000'000;
  // The device clock runs 90 s ahead of the server, then 90 s behind.
  for (const int64_t ahead : {int64_t{90}, int64_t{-90}, int64_t{0}}) {
    const engine::DateTime device = engine::DateTime::FromUnixTimeSeconds(server + ahead);
    // The info takes the device's time for the same moment as the reply's server time and moves
    // the schedule by the difference. With the device 90 s ahead, a dressing start at server + 100
    // becomes server + 190 on the device clock.
    const InstaContestTimeInfo info(device, Reply(server, server + 100, 50));
    EXPECT_EQ(info.ContestBegin.ToUnixTimeSeconds(), server + 100 + ahead);
    EXPECT_EQ(info.ContestDressUpFinish.ToUnixTimeSeconds(), server + 110 + ahead);
    EXPECT_EQ(info.ContestVotingBegin.ToUnixTimeSeconds(), server + 120 + ahead);
    EXPECT_EQ(info.ContestVotingResult.ToUnixTimeSeconds(), server + 130 + ahead);
    EXPECT_EQ(info.ContestFinish.ToUnixTimeSeconds(), server + 140 + ahead);
    // The belated times lie 1.5 s after their phase times, whatever the clock offset.
    EXPECT_EQ((info.ContestVotingResultBelated - info.ContestVotingResult).TotalMilliseconds(), 1500);
    EXPECT_EQ((info.ContestFinishBelated - info.ContestFinish).TotalMilliseconds(), 1500);
    EXPECT_EQ(info.ThemeId, 20);
    // A schedule alone knows no registration; both ids come with the reply to the register call.
    EXPECT_FALSE(info.RegisterParticipantId.has_value());
    EXPECT_FALSE(info.ContestId.has_value());
  }
}

TEST(InstaContestParticipantDollsTest, DollsWithoutTextAreDroppedAndPlacesWinStars) {
  // Participant 12 has an empty text and 18 only blanks, so five of the seven are left. Positions
  // run from 0 to 4 without gaps, and 17 is the registration id that sets IsMe.
  const auto list = InstaContestParticipantDolls(Participants({{11, DollText("anna"), 9, 100},
                                                               {12, "", 8},
                                                               {13, DollText("bella"), 7},
                                                               {14, DollText("cora"), 6},
                                                               {17, DollText("dina"), 5, 40},
                                                               {18, "  \n ", 4},
                                                               {19, DollText("emma"), 3}}),
                                                 17);
  ASSERT_EQ(list.ContestantsDolls.size(), 5u);
  const int ids[] = {11, 13, 14, 17, 19};
  const int stars[] = {5, 3, 2, 1, 1};
  for (int i = 0; i < 5; ++i) {
    const InstaContestantsDoll& e = list.ContestantsDolls[i];
    EXPECT_EQ(e.ParticipantId, ids[i]);
    EXPECT_EQ(e.DollData.Id(), ids[i]) << "the doll's id is the participant's";
    EXPECT_EQ(e.Position, i);
    EXPECT_EQ(e.PlaceUI(), i + 1);
    EXPECT_EQ(e.Stars, stars[i]);
    EXPECT_EQ(e.IsMe, ids[i] == 17);
  }
  EXPECT_EQ(list.ContestantsDolls[0].DollData.DollName(), "anna");
  EXPECT_EQ(list.ContestantsDolls[0].Votes, 9);
  EXPECT_EQ(list.ContestantsDolls[0].ProgressPoints, 100);
}

TEST(InstaContestParticipantDollsTest, WithoutARegistrationIdTheOwnMarkStays) {
  auto list =
      InstaContestParticipantDolls(Participants({{3, DollText("a")}, {4, DollText("b")}}), std::nullopt);
  // The mark is set by hand because nullopt gives no id to compare with. After the swap the marked
  // doll stands first, so the recount must give it 5 stars without clearing its mark.
  list.ContestantsDolls[1].IsMe = true;
  std::swap(list.ContestantsDolls[0], list.ContestantsDolls[1]);
  list.SetPositionAndStars(std::nullopt);
  EXPECT_TRUE(list.ContestantsDolls[0].IsMe);
  EXPECT_EQ(list.ContestantsDolls[0].Stars, 5);
  // Renumbering writes the index into both ids, the participant's and the doll's, so they stay
  // equal.
  list.RenumberParticipantId();
  EXPECT_EQ(list.ContestantsDolls[1].ParticipantId, 1);
  EXPECT_EQ(list.ContestantsDolls[1].DollData.Id(), 1);
}

TEST(InstaContestParticipantDollsTest, ADollTextThatIsNoRecordFailsTheWholeList) {
  // Unlike an empty text, a broken one is not skipped: the readable doll 3 is lost with it.
  EXPECT_THROW(
      InstaContestParticipantDolls(Participants({{3, DollText("a")}, {4, "{not json"}}), std::nullopt),
      std::invalid_argument);
  // This text is valid JSON, but a number in place of the name is refused too.
  EXPECT_THROW(InstaContestParticipantDolls(Participants({{4, R"({"dollName":5})"}}), std::nullopt),
               std::invalid_argument);
}

}  // namespace
}  // namespace game::testing

#include "app/root/InstaContestTimeInfo.h"

#include <cmath>

namespace game {
namespace {

engine::DateTime Moved(std::int64_t unixSeconds, engine::TimeSpan span) {
  return engine::DateTime::FromUnixTimeSeconds(unixSeconds) + span;
}

}  // namespace

InstaContestTimeInfo::InstaContestTimeInfo(engine::DateTime utcNow,
                                           const InstaContestPrepeareResponse& serverResponse) {
  const auto& d = serverResponse.data;
  // How far the device clock runs ahead of the server's: every later comparison is made against the
  // device's own clock.
  const engine::TimeSpan span = utcNow - engine::DateTime::FromUnixTimeSeconds(d.server_time_gmt);
  ContestBegin = Moved(d.dressing_start_time, span);
  ContestDressUpFinish = Moved(d.dressing_end_time, span);
  ContestVotingBegin = Moved(d.voting_start_time, span);
  ContestVotingResult = Moved(d.voting_end_time, span);
  ContestFinish = Moved(d.contest_end_time, span);
  ContestVotingResultBelated = ContestVotingResult.AddSeconds(kBelatedSeconds);
  ContestFinishBelated = ContestFinish.AddSeconds(kBelatedSeconds);
  ThemeId = ThemeIdOf(d.theme_number);
}

int InstaContestTimeInfo::ThemeIdOf(int themeNumber) {
  const int r = themeNumber % MAX_SERVER_GRANULAR_THEME;
  const float t = static_cast<float>(r) / static_cast<float>(MAX_SERVER_GRANULAR_THEME) *
                  static_cast<float>(COUNT_THEMAS - 1);
  // rint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::rint(t)) + 1;
}

}  // namespace game

/*
 * Fills a weekly contest with made-up players and moves it on by hand. ReadPictures loads the
 * image bytes that SeedContestants then deals out, and NextPhase forces a switch through the
 * contest's own clock logic, so a vote ended this way is ranked as usual.
 */
#include "tools/gameserver/WeeklyContestControl.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/gameserver/WeeklyContest.h"

namespace gameserver {

std::vector<std::string> WeeklyContestControl::ReadPictures(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives each seeded player the same picture on every
  // run.
  std::sort(files.begin(), files.end());
  std::vector<std::string> pictures;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return pictures;
}

std::vector<std::int32_t> WeeklyContestControl::SeedContestants(std::int32_t contestId,
                                                                const std::vector<std::string>& pictures,
                                                                int count) {
  if (pictures.empty()) throw std::invalid_argument("weekly contestants need at least one picture");
  std::vector<std::int32_t> ids;
  for (int i = 0; i < count; ++i) {
    WeeklyContestantSeed seed;
    seed.contestId = contestId;
    seed.userId = "player-" + std::to_string(contestId) + "-" + std::to_string(i + 1);
    seed.picture = pictures[static_cast<std::size_t>(i) % pictures.size()];
    // Scores out of reply order, so the ranking is the client's work.
    seed.score = (i * 7 + 3) % 11;
    seed.dollstars = i % 3 == 0 ? 0 : 10 + i * 4;
    ids.push_back(contest_.AddContestant(std::move(seed)));
  }
  return ids;
}

void WeeklyContestControl::NextPhase(std::int64_t nowMs) {
  // Catches up with the clock first, so that ending the phase at nowMs causes one switch and not a
  // backlog.
  WeeklyPhaseState state = contest_.Phase(nowMs);
  state.phaseEndsAtMs = nowMs;
  contest_.SetPhase(state);
  contest_.Phase(nowMs);
}

}  // namespace gameserver

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gameserver {

class WeeklyContest;

/// What a round of the weekly contest needs from outside the game: other players' entries with real
/// doll pictures (the content generator's contest pictures), and a hand on the phase switch.
class WeeklyContestControl {
 public:
  explicit WeeklyContestControl(WeeklyContest& contest) : contest_(contest) {}

  /// Every "*.png" of the folder in name order; empty when there is none.
  static std::vector<std::string> ReadPictures(const std::filesystem::path& folder);

  /// Enters `count` other players into the contest, their pictures taken in turn from `pictures`, with
  /// scores and star points that differ from one to the next; answers their participant ids. Throws
  /// std::invalid_argument without pictures.
  std::vector<std::int32_t> SeedContestants(std::int32_t contestId, const std::vector<std::string>& pictures,
                                            int count);
  /// Switches the contest to its next phase now: an entry phase starts its vote, a vote ends the
  /// contest (its leaderboard is kept) and the next contest takes entries.
  void NextPhase(std::int64_t nowMs);

 private:
  WeeklyContest& contest_;
};

}  // namespace gameserver

#pragma once
// One online instant contest's schedule on the device's own UTC clock, and its theme, made from the
// server's contest-info reply.

#include <cstdint>
#include <optional>

#include "engine/platform/DateTime.h"
#include "net/ApiRecords.h"

namespace game {

struct InstaContestTimeInfo {
  /// The server's theme numbers run 0..99; the game has this many themes.
  static constexpr int MAX_SERVER_GRANULAR_THEME = 100;
  static constexpr int COUNT_THEMAS = 39;
  /// The result and the end are acted on this long after the server's times.
  static constexpr double kBelatedSeconds = 1.5;

  engine::DateTime ContestBegin;
  engine::DateTime ContestDressUpFinish;
  engine::DateTime ContestVotingBegin;
  engine::DateTime ContestVotingResult;
  engine::DateTime ContestFinish;
  engine::DateTime ContestVotingResultBelated;
  engine::DateTime ContestFinishBelated;
  int ThemeId = 0;
  /// Absent until the player's doll is registered.
  std::optional<int> RegisterParticipantId;
  std::optional<int> ContestId;

  InstaContestTimeInfo() = default;
  /// Moves the server's times by how far the device clock `utcNow` runs ahead of the server's.
  InstaContestTimeInfo(engine::DateTime utcNow, const InstaContestPrepeareResponse& serverResponse);

  /// 1..39 for a theme number 0..99 (halves round to the even neighbour); 1 or less for a negative one.
  static int ThemeIdOf(int themeNumber);
};

}  // namespace game

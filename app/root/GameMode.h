#pragma once

#include <cstdint>

namespace game {

/// Which screens a game uses.
enum class GameMode : int32_t {
  Unknown = 0,
  DressUp = 1,
  InstaContestDressup = 2,
  InstaContestVote = 3,
  CopyLook = 4,
  Dating = 5,
};

}  // namespace game

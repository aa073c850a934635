#pragma once
// The daily-task state as the preference store keeps it.

#include <cstdint>
#include <vector>

#include "engine/platform/Json.h"

namespace game {

/// The daily tasks, stored as integers.
enum class DailyTasksEnum : int32_t {
  None = 0,
  NoUse1 = 1,
  ContestCreatingOrVoting = 2,
  InstaContest = 3,
  DailyChallenge = 4,
  DressLikeWinner = 5,
};

/// When the current tasks were drawn (Unix seconds) and which of them are done.
class DailyTasksData {
 public:
  ENGINE_JSON_FIELDS(unixTime, tasksCompletedList)
  int64_t unixTime = 0;
  std::vector<DailyTasksEnum> tasksCompletedList;
};

}  // namespace game

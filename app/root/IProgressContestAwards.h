#pragma once
// The star points of a weekly contest entry: the progress controller's batch award with its two checks.
// The progress controller subscribes under IProgressContestAwards; the contest entry calls it.

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IProgressContestAwards : public virtual IGlobalSubscriber {
 public:
  /// Evaluates every check in order (all of them, with their side effects) and awards one point per
  /// check that held; completes when the award has (at once when none held).
  virtual engine::Task<void> TryAwardBatch(std::vector<std::function<bool()>> checks) = 0;
  /// Always true: the point for a doll entered into the contest.
  virtual bool CheckDressUp() = 0;
  /// True once per contest id (empty: false); stores the id it was true for.
  virtual bool CheckSendToContest(const std::string& contestId) = 0;
};
GAME_BUS_INTERFACE(IProgressContestAwards);

}  // namespace game

#pragma once
// The contest-status notification's side of the weekly contest: the platform's notifications service
// implements it beside its own interface, and the contest hands it the first server answer of a run.

#include <cstdint>

namespace game {

enum class ContestStatus : int32_t;

class IContestServerTimeReceiver {
 public:
  virtual ~IContestServerTimeReceiver() = default;
  /// Seconds until the contest's next phase, the current status and whether the player has an entry in
  /// the current contest. Fire-and-forget.
  virtual void OnGetServerTime(float timeNextStatus, ContestStatus contestStatus, bool isContestant) = 0;
};

}  // namespace game

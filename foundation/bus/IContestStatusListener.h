#pragma once
// Listeners of the weekly contest's status (the photo screen's send and play buttons).

#include <cstdint>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// The weekly contest's status: None -1, Preparation 0, Active 1. Defined with the contest's records;
/// declared here so the listeners need not see them.
enum class ContestStatus : int32_t;

/// Told whenever the weekly contest's status changes.
class IContestStatusListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnContestStatusChanged(bool contestEnable, ContestStatus status) = 0;
};
GAME_BUS_INTERFACE(IContestStatusListener);

}  // namespace game

#pragma once
// Listeners of the progress rewards waiting to be collected.

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Told the number of rewards waiting to be collected, once at start and after every change.
class IRewardsSystemRewardingReadyListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnRewardingReady(int readyCount) = 0;
};
GAME_BUS_INTERFACE(IRewardsSystemRewardingReadyListener);

}  // namespace game

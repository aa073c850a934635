#pragma once
// The rate-us prompt, as the progress rewards reach it: the manager the application root makes joins
// the bus under IRateUsManager, and a reward claim that leaves no pending reward is tracked through it.

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

enum class RateUsTrigger { AppLaunch = 0, RewardClimed = 1 };

class IRateUsManager : public virtual IGlobalSubscriber {
 public:
  /// RewardClimed adds one to the stored claim count; any trigger then tries the prompt (not awaited).
  virtual void Track(RateUsTrigger trigger) = 0;
};
GAME_BUS_INTERFACE(IRateUsManager);

}  // namespace game

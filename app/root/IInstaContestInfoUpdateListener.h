#pragma once
// Listeners of the online instant contest's schedule, told once per successful contest-info request.

#include "app/root/InstaContestTimeInfo.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IInstaContestInfoUpdateListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnInstaContestPrepareResponce(const InstaContestTimeInfo& prepeareResponse) = 0;
};
GAME_BUS_INTERFACE(IInstaContestInfoUpdateListener);

}  // namespace game

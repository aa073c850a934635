#pragma once
// Listeners of the online instant contest's contest-info reply.

#include "foundation/IGlobalSubscriber.h"
#include "net/ApiRecords.h"

namespace game {

class IInstaContestInfoUpdateListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnInstaContestPrepareResponce(const InstaContestPrepeareResponse& prepeareResponse) = 0;
};
GAME_BUS_INTERFACE(IInstaContestInfoUpdateListener);

}  // namespace game

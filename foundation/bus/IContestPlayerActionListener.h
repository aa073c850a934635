#pragma once
// Listeners of the player's own contest actions (the daily tasks count them).

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Told when the player has entered a doll into the weekly contest and after each of her votes.
class IContestPlayerActionListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnContestSendDoll() = 0;
  virtual void OnContestVote() = 0;
};
GAME_BUS_INTERFACE(IContestPlayerActionListener);

}  // namespace game

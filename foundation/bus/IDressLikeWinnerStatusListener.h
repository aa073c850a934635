#pragma once
// Listeners of dress like the winner.

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IDressLikeWinnerStatusListener : public virtual IGlobalSubscriber {
 public:
  /// The example doll became ready (true) or went away.
  virtual void OnStatusChanged(bool isOn) = 0;
  /// A challenge was completed and its values stored.
  virtual void OnCurrentValuesChanged() = 0;
};
GAME_BUS_INTERFACE(IDressLikeWinnerStatusListener);

}  // namespace game

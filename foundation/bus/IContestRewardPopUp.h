#pragma once
// The pop-up that shows the pet a contest gives as its reward.

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// The contest reward pop-up, told which pet to show after it has been opened.
class IContestRewardPopUp : public virtual IGlobalSubscriber {
 public:
  /// A different id than the one shown starts loading that pet's picture (cancelling a load still
  /// running); the same id again does nothing.
  virtual void SetPetId(int id) = 0;
};
GAME_BUS_INTERFACE(IContestRewardPopUp);

}  // namespace game

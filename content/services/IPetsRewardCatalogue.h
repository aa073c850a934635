#pragma once
// What the weekly contest's rewards ask of the pet catalogue of the dress-up screens: a pet still to win
// and the view that shows a pet in a pop-up. The pet catalogue subscribes under it beside IPetsManager.

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/IGlobalSubscriber.h"

namespace game {

class IPetsRewardCatalogue : public virtual IGlobalSubscriber {
 public:
  /// Waits for the full pet list, then draws one pet not unlocked for every doll; -1 when none is left.
  virtual engine::Task<int> GetRandomLockedPet() = 0;
  /// The pet's view for pop-ups (a template the caller copies under its own parent); empty when the pet
  /// has none. Throws when its bundle cannot be had.
  virtual engine::Task<engine::Ref<engine::GameObject>> GetPetUI(int id) = 0;
};
GAME_BUS_INTERFACE(IPetsRewardCatalogue);

}  // namespace game

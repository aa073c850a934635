#pragma once
// The doll's pet as it is saved: which pet and the colours of its parts.

#include "app/state/SkeletonSlotState.h"

namespace game {

/// The pet's colour state.
class PetState {
 public:
  bool Initialized() const { return initialized; }
  SkeletonSlotState& PetSkeletonState() { return petSkeletonState; }
  const SkeletonSlotState& PetSkeletonState() const { return petSkeletonState; }

  /// Takes the pet's default colours from its parsed slot data; the state counts as initialised after.
  template <class SlotData>
  void SetDefaultValues(const SlotData& slotData) {
    petSkeletonState = SkeletonSlotState(slotData);
    initialized = true;
  }

 private:
  ENGINE_JSON_FIELDS(initialized, petSkeletonState)
  bool initialized = false;
  SkeletonSlotState petSkeletonState;
};

/// The doll's pet; id -1 means no pet.
class PetData {
 public:
  int PetId() const { return petId; }
  void SetPetId(int id) { petId = id; }
  ::game::PetState& PetState() { return petState; }
  const ::game::PetState& PetState() const { return petState; }
  void SetPetState(const ::game::PetState& state) { petState = state; }

 private:
  ENGINE_JSON_FIELDS(petId, petState)
  int petId = -1;
  ::game::PetState petState;
};

}  // namespace game

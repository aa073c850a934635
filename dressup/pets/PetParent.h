#pragma once
// The anchor of the pet beside the doll: when first enabled it stands and scales where the dress-up
// layout of the screen's shape puts the pet, or where that layout puts it on a date.

#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"

namespace game {

class PetParent final : public engine::ComponentT<PetParent, EntityBehaviour>, public IEntityDependedOnResolution {
 public:
  PetParent() = default;
  PetParent(const PetParent& other) : ComponentT(other), isOnDate(other.isOnDate) {}

  /// The anchor used on a date.
  bool isOnDate = false;

  /// Takes the position and scale of the layout; without the layouts the anchor stays as the scene put it.
  void GetRequiredPosSettings() override;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  bool placed_ = false;
};

}  // namespace game

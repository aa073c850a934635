#pragma once
// The pets of one set-up of the dress-up screen: a hidden copy of every won pet waits beside the doll,
// the chosen one shows, the palette recolours it, and the doll's record names the shown pet with its
// colours.

#include <map>
#include <optional>
#include <vector>

#include "app/state/ColorInHVS.h"
#include "app/state/PetData.h"
#include "content/services/ContentServices.h"
#include "engine/core/Object.h"
#include "foundation/helpers/IProgressWithCount.h"

namespace game {

class DollHolder;
class Pet;

class IPetsController {
 public:
  virtual ~IPetsController() = default;
  virtual engine::Task<void> PreloadAvailablePets(IProgressWithCount* progress) = 0;
  virtual void OnMainMenuClick() = 0;
  virtual void SetPet(int petId) = 0;
  virtual void RemovePet(int petId) = 0;
  /// The shown pet's part colours; nullopt without a shown pet.
  virtual std::optional<std::vector<ColorInHVS>> GetCurrentPetColors() = 0;
  virtual void ChangeCurrentPetColors(int colorIndex, const engine::Color& color) = 0;
};

class PetsController final : public IPetsController {
 public:
  /// All borrowed: the holder and the doll's pet record live as long as the set-up, the catalogue longer.
  PetsController(DollHolder& dollHolder, PetData& petData, IPetsManager& petsManager);

  engine::Task<void> PreloadAvailablePets(IProgressWithCount* progress) override;
  void OnMainMenuClick() override;
  void SetPet(int petId) override;
  void RemovePet(int petId) override;
  std::optional<std::vector<ColorInHVS>> GetCurrentPetColors() override;
  void ChangeCurrentPetColors(int colorIndex, const engine::Color& color) override;

  Pet* CurrentPet() const { return currentPet.Get(); }
  /// The copy made for a pet, or null.
  Pet* PetCopy(int petId) const;

 private:
  PetData& petData;
  std::map<int, engine::Ref<Pet>> pets;
  engine::Ref<Pet> currentPet;
  IPetsManager& petsManager;
  engine::Ref<DollHolder> dollHolder;
};

}  // namespace game

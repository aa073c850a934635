#include "dressup/pets/PetsController.h"

#include "dressup/doll/DollHolder.h"
#include "dressup/pets/Pet.h"
#include "engine/core/Scene.h"

namespace game {

PetsController::PetsController(DollHolder& holder, PetData& data, IPetsManager& manager)
    : petData(data), petsManager(manager), dollHolder(&holder) {}

Pet* PetsController::PetCopy(int petId) const {
  auto it = pets.find(petId);
  return it != pets.end() ? it->second.Get() : nullptr;
}

engine::Task<void> PetsController::PreloadAvailablePets(IProgressWithCount* progress) {
  const std::vector<int> available = petsManager.GetAvailablePets();
  if (progress != nullptr) progress->SetCount(static_cast<int>(available.size()));
  ProgressReport report;
  if (progress != nullptr) report = [progress](float value) { progress->Report(value); };
  engine::Ref<DollHolder> holder = dollHolder;
  for (int id : available) {
    Pet* loaded = co_await petsManager.GetPet(id, report);
    if (!holder) co_return;
    engine::GameObject& templateObject = loaded->gameObject();
    Pet& copy = holder->AddPet(*loaded);
    // Every request loads the pet's template anew; the copy is all this screen keeps of it.
    templateObject.scene().DestroyImmediate(templateObject);
    copy.gameObject().SetActive(false);
    const PetState state = id == petData.PetId() ? petData.PetState() : PetState();
    copy.Init(state, petsManager.GetPetColors(id));
    pets[id] = &copy;
  }
  if (petData.PetId() != -1) SetPet(petData.PetId());
}

void PetsController::OnMainMenuClick() {
  for (auto& [id, copy] : pets) {
    if (Pet* live = copy.Get()) live->gameObject().scene().Destroy(live->gameObject());
  }
  pets.clear();
  currentPet = nullptr;
}

void PetsController::SetPet(int petId) {
  if (Pet* shown = currentPet.Get()) shown->gameObject().SetActive(false);
  currentPet = nullptr;
  if (dollHolder) dollHolder->SetPet(nullptr);
  petData.SetPetId(petId);
  if (Pet* copy = PetCopy(petId)) {
    copy->gameObject().SetActive(true);
    currentPet = copy;
    if (dollHolder) dollHolder->SetPet(copy);
    petData.SetPetState(copy->PetState());
  }
  // A pet without a copy (not won, or not catalogued when the screen was set up) keeps the record's own
  // colours: the record still names it, and a later set-up that has it shows it in them.
}

void PetsController::RemovePet(int petId) {
  Pet* copy = PetCopy(petId);
  if (copy == nullptr) return;
  copy->gameObject().SetActive(false);
  if (currentPet == copy) {
    currentPet = nullptr;
    if (dollHolder) dollHolder->SetPet(nullptr);
  }
  petData.SetPetState(PetState());
  petData.SetPetId(-1);
}

std::optional<std::vector<ColorInHVS>> PetsController::GetCurrentPetColors() {
  Pet* shown = currentPet.Get();
  if (shown == nullptr) return std::nullopt;
  return shown->GetActiveItemColors();
}

void PetsController::ChangeCurrentPetColors(int colorIndex, const engine::Color& color) {
  Pet* shown = currentPet.Get();
  if (shown == nullptr) return;
  shown->ChangeActiveItemColor(colorIndex, color);
  // The record holds a copy of the shown pet's state: it takes every recolouring.
  petData.SetPetState(shown->PetState());
}

}  // namespace game

/*
 * Binds each dress-up component type to the string it is looked up by; changing one breaks
 * templates that use it.
 */
#include "dressup/DressUpPanelComponents.h"

#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetInUI.h"

namespace game {

void RegisterDressUpPanelComponents(engine::ComponentRegistry& registry) {
  registry.Register<Pet>("Pet");
  registry.Register<PetInUI>("PetInUI");
  registry.Register<CategoryAnimationSpine>("CategoryAnimationSpine");
}

}  // namespace game

#pragma once
// The dress-up components that content templates carry (pets, pet pictures, category animations): the
// scene's registry and the content generator's know them by these names.

#include "engine/assets/ComponentRegistry.h"

namespace game {

void RegisterDressUpPanelComponents(engine::ComponentRegistry& registry);

}  // namespace game

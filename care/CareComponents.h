#pragma once
// The care components that templates in bundles (the care dolls, the tool slots) may hold.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCareComponents(engine::ComponentRegistry& registry);

}  // namespace game

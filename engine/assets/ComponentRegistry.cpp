/*
 * Keeps two maps that mirror each other, from name to factory and from C++ type to name. Add
 * checks both before changing either, so a refused registration leaves the registry as it was.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  if (name.empty()) throw std::logic_error("ComponentRegistry: empty component type name");
  if (factories_.count(name) != 0) throw std::logic_error("ComponentRegistry: '" + name + "' registered twice");
  if (names_.count(type) != 0) {
    throw std::logic_error("ComponentRegistry: type of '" + name + "' already registered as '" + names_[type] + "'");
  }
  // The name is copied here before the next statement moves it away; in the opposite order this
  // map could store an emptied name.
  names_.emplace(type, name);
  factories_.emplace(std::move(name), std::move(factory));
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& object) const {
  auto it = factories_.find(std::string(name));
  if (it == factories_.end()) return nullptr;
  return &it->second(object);
}

std::string ComponentRegistry::NameOf(const Component& component) const {
  auto it = names_.find(std::type_index(typeid(component)));
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace engine

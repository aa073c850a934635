/*
 * Maps record type names to a C++ type and a reader function, so JSON can become a typed record
 * chosen by name at run time. Add throws on a bad registration, while lookups report an unknown
 * name through their result.
 */
#include "engine/assets/SettingsRegistry.h"

#include <stdexcept>

namespace engine {

void SettingsRegistry::Add(std::string name, std::type_index type, Reader reader) {
  if (name.empty()) throw std::logic_error("SettingsRegistry: empty record type name");
  // Tested first because emplace would silently keep the old entry.
  if (entries_.count(name) != 0) throw std::logic_error("SettingsRegistry: '" + name + "' registered twice");
  entries_.emplace(std::move(name), Entry{type, std::move(reader)});
}

const std::type_index* SettingsRegistry::TypeOf(std::string_view name) const {
  auto it = entries_.find(std::string(name));
  return it == entries_.end() ? nullptr : &it->second.type;
}

std::any SettingsRegistry::Read(std::string_view name, const Json& json, std::string* error) const {
  auto it = entries_.find(std::string(name));
  if (it == entries_.end()) {
    if (error != nullptr) *error = "record type '" + std::string(name) + "' is not registered";
    return {};
  }
  return it->second.reader(json, error);
}

}  // namespace engine

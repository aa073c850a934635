#pragma once
// The component types that templates in bundles may contain, each under a stable name. A template names
// its components by these names; their stored fields are read and written through Reflect.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
 public:
  /// Adds a new component of the registered type to an object and returns it.
  using Factory = std::function<Component&(GameObject&)>;

  /// Registers T (default-constructible) under `name`; a name or type registered twice is a logic error.
  template <class T>
  void Register(std::string name) {
    Add(std::move(name), std::type_index(typeid(T)), [](GameObject& go) -> Component& { return go.AddComponent<T>(); });
  }
  void Add(std::string name, std::type_index type, Factory factory);

  /// A new component of that type on `object`, or null when the name is not registered.
  Component* Create(std::string_view name, GameObject& object) const;
  bool Contains(std::string_view name) const { return factories_.find(std::string(name)) != factories_.end(); }
  /// The registered name of the component's dynamic type; empty when the type is not registered.
  std::string NameOf(const Component& component) const;

 private:
  std::unordered_map<std::string, Factory> factories_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine

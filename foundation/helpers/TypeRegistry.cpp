/*
 * Files type-erased members under their names and finds them again. Each kind of member has its
 * own map, so a method and a field may share a name. Lookups return pointers into these maps,
 * which dangle once the type is removed or registered again.
 */
#include "foundation/helpers/TypeRegistry.h"

namespace game {
namespace {

template <class Map, class Value>
void AddOnce(Map& map, const std::string& typeName, const std::string& name, Value value) {
  // emplace leaves an existing entry untouched, so the first member survives the throw.
  if (!map.emplace(name, std::move(value)).second) {
    throw std::logic_error("'" + typeName + "' already has a member '" + name + "' of this kind");
  }
}

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, const std::string& name) {
  auto it = map.find(name);
  // Adding further members does not move map nodes, so this address stays valid.
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

ReflectedType::ReflectedType(std::string fullName, const std::type_info& type)
    : fullName_(std::move(fullName)), type_(&type) {
  // Reads fullName_ because the parameter has been moved from. In "game.Settings" the dot is at 4,
  // so substr(5) gives "Settings"; a name without dots is kept whole.
  const size_t dot = fullName_.rfind('.');
  name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

const ReflectedType::Method* ReflectedType::FindMethod(const std::string& name) const { return FindIn(methods_, name); }
const ReflectedType::StaticMethod* ReflectedType::FindStaticMethod(const std::string& name) const {
  return FindIn(staticMethods_, name);
}
const ReflectedType::Field* ReflectedType::FindField(const std::string& name) const { return FindIn(fields_, name); }
const std::function<std::any()>* ReflectedType::FindStaticProperty(const std::string& name) const {
  return FindIn(staticProperties_, name);
}

void ReflectedType::AddMethod(const std::string& name, Method method) {
  AddOnce(methods_, fullName_, name, std::move(method));
}
void ReflectedType::AddStaticMethod(const std::string& name, StaticMethod method) {
  AddOnce(staticMethods_, fullName_, name, std::move(method));
}
void ReflectedType::AddField(const std::string& name, Field field) { AddOnce(fields_, fullName_, name, std::move(field)); }
void ReflectedType::AddStaticProperty(const std::string& name, std::function<std::any()> getter) {
  AddOnce(staticProperties_, fullName_, name, std::move(getter));
}

TypeRegistry& TypeRegistry::Default() {
  // Built on the first call, so static initialisers can already register types.
  static TypeRegistry registry;
  return registry;
}

const ReflectedType* TypeRegistry::Find(const std::string& fullName) const {
  auto it = types_.find(fullName);
  return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace game

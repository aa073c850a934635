#pragma once
// The simple class name of a type ("GManager" for game::GManager), for objects named after their type.

#include <string>
#include <typeinfo>

namespace game {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

}  // namespace game

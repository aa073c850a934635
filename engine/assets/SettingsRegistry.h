#pragma once
// The settings record types a bundle's settings assets can be read as. A record type is a plain JSON
// record (ENGINE_JSON_FIELDS) registered under the name the manifest gives in "record".

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/AssetTraits.h"
#include "engine/platform/Json.h"

namespace engine {

class SettingsRegistry {
 public:
  /// Reads JSON into a record; an empty any (and the reason in `error`) when a member has the wrong type.
  using Reader = std::function<std::any(const Json&, std::string* error)>;

  template <class T>
  void Register(std::string name) {
    Add(std::move(name), std::type_index(typeid(T)), [](const Json& json, std::string* error) -> std::any {
      auto record = std::make_shared<T>();
      Status status = FromJsonValue(json, *record);
      if (!status) {
        if (error != nullptr) *error = status.Message();
        return {};
      }
      return typename AssetTraits<T>::Handle(std::move(record));
    });
  }
  void Add(std::string name, std::type_index type, Reader reader);

  bool Contains(std::string_view name) const { return entries_.find(std::string(name)) != entries_.end(); }
  /// The registered type of a record name, or null.
  const std::type_index* TypeOf(std::string_view name) const;
  /// The record read from JSON (holding AssetTraits<T>::Handle), or an empty any with the reason.
  std::any Read(std::string_view name, const Json& json, std::string* error) const;

 private:
  struct Entry {
    std::type_index type;
    Reader reader;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine

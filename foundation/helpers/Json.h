#pragma once
// Plain records to and from JSON files and built-in text resources, over the engine's JSON records
// (ENGINE_JSON_FIELDS, whose keys are the record's field names; a type's own to_json / from_json works
// too). Failures are raised to the caller with the reason.

#include <stdexcept>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "foundation/platform/Resources.h"

namespace game {

/// A file or resource that does not exist.
class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Text that is not JSON, or JSON that does not fit the record; the message names the place.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSON {
 public:
  /// The record read from text; throws JsonError naming `what` and the reason.
  template <class T>
  static T FromText(const std::string& text, const std::string& what) {
    T record{};
    engine::Status status = engine::FromJson(text, record);
    if (!status) throw JsonError(what + ": " + status.Message());
    return record;
  }

  template <class T>
  static T FromFile(const std::string& path) {
    if (!engine::Files::Exists(path)) throw FileNotFoundError("Could not find file '" + path + "'.");
    std::string error;
    auto text = engine::Files::ReadAllText(path, &error);
    if (!text) throw std::runtime_error("Cannot read file '" + path + "': " + error);
    return FromText<T>(*text, path);
  }

  template <class T>
  static T FromTextAsset(const std::string& name, const std::string& folder = {}) {
    if (name.empty()) throw std::invalid_argument("Value cannot be null. (Parameter 'name')");
    const std::string path = folder.empty() ? name : folder + "/" + name;
    auto text = Resources::LoadText(path);
    if (!text) throw FileNotFoundError("Text asset not found: " + path);
    return FromText<T>(*text, path);
  }

  /// Writes the record whole (through a temporary file and a rename), replacing any file at path.
  template <class T>
  static void ToFile(const std::string& path, const T& record, bool beautify) {
    engine::Status status = engine::Files::WriteAllText(path, engine::ToJson(record, beautify));
    if (!status) throw std::runtime_error("Cannot write file '" + path + "': " + status.Message());
  }
};

}  // namespace game

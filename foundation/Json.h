#pragma once
// Plain records to and from JSON files and built-in text resources. A record type T is serialised by
// its nlohmann to_json / from_json (the record macros), whose keys are the record's field names.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/Resources.h"

namespace game {

/// A file or resource that does not exist.
class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSON {
 public:
  template <class T>
  static T FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileNotFoundError("Could not find file '" + path + "'.");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).get<T>();
  }

  template <class T>
  static T FromTextAsset(const std::string& name, const std::string& folder = {}) {
    if (name.empty()) throw std::invalid_argument("Value cannot be null. (Parameter 'name')");
    const std::string path = folder.empty() ? name : folder + "/" + name;
    auto text = Resources::LoadText(path);
    if (!text) throw FileNotFoundError("Text asset not found: " + path);
    return nlohmann::json::parse(*text).get<T>();
  }

  /// Writes the record whole (through a temporary file and a rename), replacing any file at path.
  template <class T>
  static void ToFile(const std::string& path, const T& record, bool beautify) {
    const nlohmann::json j = record;
    WriteWhole(path, beautify ? j.dump(4) : j.dump());
  }

  static void WriteWhole(const std::string& path, const std::string& text);
};

}  // namespace game

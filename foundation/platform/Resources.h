#pragma once
// The game's built-in text resources (settings, translations), looked up by path ("folder/name").
// The application registers them at start (from its content folder or compiled-in texts); tests
// register their own.

#include <functional>
#include <optional>
#include <string>

namespace game {

class Resources {
 public:
  using Loader = std::function<std::optional<std::string>(const std::string& path)>;

  /// The text resource at path, or none.
  static std::optional<std::string> LoadText(const std::string& path);
  /// Adds or replaces one in-memory text resource.
  static void RegisterText(const std::string& path, std::string text);
  /// Consulted for paths that are not registered in memory (for instance a folder on disk).
  static void SetLoader(Loader loader);
  /// Forgets every registered text and the loader.
  static void Clear();
};

}  // namespace game

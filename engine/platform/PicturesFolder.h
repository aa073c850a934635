#pragma once
// The user's pictures folder on a freedesktop system: where a photo the player keeps is copied.

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/AppPaths.h"

namespace engine {

class PicturesFolder {
 public:
  /// Reads a whole text file; empty when it cannot.
  using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

  /// $XDG_PICTURES_DIR when set; else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs
  /// (default $HOME/.config), whose value is "$HOME/..." or an absolute path; else $HOME/Pictures. Empty
  /// when none of them gives an absolute folder.
  static std::string Locate(const AppPaths::EnvironmentLookup& lookup, const FileReader& readFile);
  /// The same from the real environment and file system.
  static std::string Locate();
};

}  // namespace engine

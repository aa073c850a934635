#pragma once
// Where the game keeps its files on this device. One value, made once at start from the command line
// (--data) or the user's XDG folders, and handed to whoever needs a path.

#include <functional>
#include <string>

namespace engine {

/// The device's storage folders. Plain value; empty members mean "not available".
struct AppPaths {
  /// Files that must survive between runs (saved dolls, unlocked items, photos).
  std::string persistentData;
  /// Files the device may delete when short of space (download cache, temporary files).
  std::string temporaryCache;
  /// Content shipped with the game; read-only.
  std::string streaming;
  /// The preference store's file.
  std::string preferencesFile;

  /// Everything under one folder: root/persistent, root/cache, root/prefs.json; streaming as given.
  static AppPaths FromDataRoot(const std::string& root, const std::string& streaming = "");

  /// Looks up an environment variable; null when unset. Injected so tests need not touch the process's.
  using EnvironmentLookup = std::function<const char*(const char*)>;
  /// The default data root: $XDG_DATA_HOME/appName, else $HOME/.local/share/appName, else ./appName-data.
  static std::string DefaultDataRoot(const std::string& appName, const EnvironmentLookup& lookup);
  /// The same from the real environment.
  static std::string DefaultDataRoot(const std::string& appName);
};

}  // namespace engine

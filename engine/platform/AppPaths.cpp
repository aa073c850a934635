/*
 * Works out where the app keeps its data: DefaultDataRoot picks a root folder from environment
 * variables, and FromDataRoot places the persistent, cache and preferences paths under a root.
 */
#include "engine/platform/AppPaths.h"

#include <cstdlib>

#include "engine/platform/Files.h"

namespace engine {

AppPaths AppPaths::FromDataRoot(const std::string& root, const std::string& streaming) {
  AppPaths paths;
  paths.persistentData = Files::Combine(root, "persistent");
  paths.temporaryCache = Files::Combine(root, "cache");
  paths.preferencesFile = Files::Combine(root, "prefs.json");
  // Taken as given, not placed under the root.
  paths.streaming = streaming;
  return paths;
}

std::string AppPaths::DefaultDataRoot(const std::string& appName, const EnvironmentLookup& lookup) {
  // The XDG rules ignore a relative XDG_DATA_HOME, and so do we.
  const char* xdg = lookup("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return Files::Combine(xdg, appName);
  const char* home = lookup("HOME");
  // An empty HOME counts as unset.
  if (home != nullptr && home[0] != '\0')
    return Files::Combine(Files::Combine(home, ".local/share"), appName);
  // With neither variable usable the root is a relative path: app name "demo" gives "demo-data".
  return appName + "-data";
}

std::string AppPaths::DefaultDataRoot(const std::string& appName) {
  return DefaultDataRoot(appName, [](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace engine

/*
 * Finds the pictures folder by trying sources in order and returning the first usable absolute
 * path: the environment, the user-dirs file, then the home folder. The lookup and file reader are
 * passed in, so the search itself touches neither the real environment nor the disk; the overload
 * without arguments supplies both.
 */
#include "engine/platform/PicturesFolder.h"

#include <cstdlib>
#include <sstream>

#include "engine/platform/Files.h"

namespace engine {
namespace {

// An unset variable, an empty one and an empty lookup function all come back as an empty string,
// so callers test one condition.
std::string Get(const AppPaths::EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup ? lookup(name) : nullptr;
  return value != nullptr ? std::string(value) : std::string();
}

// A value of user-dirs.dirs: a quoted "$HOME/..." or absolute path. Anything else is not used.
std::string ResolveUserDir(std::string value, const std::string& home) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  // With home "/home/ann", "$HOME/Bilder" drops its first 5 characters and becomes
  // "/home/ann/Bilder".
  if (value.rfind("$HOME", 0) == 0) {
    if (home.empty()) return {};
    value = home + value.substr(5);
  }
  if (value.empty() || value.front() != '/') return {};
  return value;
}

}  // namespace

std::string PicturesFolder::Locate(const AppPaths::EnvironmentLookup& lookup, const FileReader& readFile) {
  const std::string home = Get(lookup, "HOME");
  if (std::string direct = Get(lookup, "XDG_PICTURES_DIR"); !direct.empty()) {
    // An unusable value, such as a relative path, falls through to the config file.
    if (std::string resolved = ResolveUserDir(direct, home); !resolved.empty()) return resolved;
  }
  std::string config = Get(lookup, "XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty() && readFile) {
    if (std::optional<std::string> text = readFile(config + "/user-dirs.dirs")) {
      std::istringstream lines(*text);
      std::string line;
      while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must start the line, so a commented-out entry is skipped.
        if (line.rfind(key, 0) != 0) continue;
        if (std::string resolved = ResolveUserDir(line.substr(key.size()), home); !resolved.empty())
          return resolved;
      }
    }
  }
  if (!home.empty() && home.front() == '/') return home + "/Pictures";
  return {};
}

std::string PicturesFolder::Locate() {
  return Locate([](const char* name) { return std::getenv(name); },
                [](const std::string& path) { return Files::ReadAllText(path); });
}

}  // namespace engine

/*
 * Checks which folders are derived from a data root and how the default root is chosen from
 * environment variables, supplied here by a map instead of the process environment.
 */
#include "engine/platform/AppPaths.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

TEST(AppPaths, EverythingLivesUnderTheDataRoot) {
  const AppPaths paths = AppPaths::FromDataRoot("/tmp/run", "/opt/game/content");
  EXPECT_EQ(paths.persistentData, "/tmp/run/persistent");
  EXPECT_EQ(paths.temporaryCache, "/tmp/run/cache");
  EXPECT_EQ(paths.preferencesFile, "/tmp/run/prefs.json");
  EXPECT_EQ(paths.streaming, "/opt/game/content");
}

TEST(AppPaths, DefaultRootFollowsXdg) {
  std::map<std::string, std::string> env;
  // Captures the map by reference, so later assignments are seen by the next call; an unset name
  // gives null, as getenv does.
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(AppPaths::DefaultDataRoot("dollsalon", lookup), "dollsalon-data");
  env["HOME"] = "/home/player";
  EXPECT_EQ(AppPaths::DefaultDataRoot("dollsalon", lookup), "/home/player/.local/share/dollsalon");
  // A relative path is passed over in favour of HOME, while an absolute one takes precedence.
  env["XDG_DATA_HOME"] = "relative/ignored";
  EXPECT_EQ(AppPaths::DefaultDataRoot("dollsalon", lookup), "/home/player/.local/share/dollsalon");
  env["XDG_DATA_HOME"] = "/data/xdg";
  EXPECT_EQ(AppPaths::DefaultDataRoot("dollsalon", lookup), "/data/xdg/dollsalon");
}

}  // namespace
}  // namespace engine

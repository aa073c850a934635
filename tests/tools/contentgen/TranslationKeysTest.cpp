// Every text key the game asks for is in every shipped language, so that no player meets the English
// fallback written beside a key in the code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tools/contentgen/Translations.h"

namespace {

namespace fs = std::filesystem;

// The game's own folders; tests and the engine ask for no text of the game.
constexpr const char* kGameFolders[] = {"foundation", "app",       "net",      "content", "dressup", "menu",
                                        "care",       "progression", "contests", "services", "devtools", "scene",
                                        "apps"};

// Keys that the code completes at run time ("key.dollname_" + a doll's name, "key." + a date's id + ...);
// the content test checks those against the generated dolls and dates.
bool CompletedAtRunTime(const std::string& key) { return key == "key." || key == "key.dollname_"; }

std::map<std::string, std::set<std::string>> KeysInTheCode() {
  const std::regex literal(R"re("(key\.[A-Za-z0-9_.]*)")re");
  std::map<std::string, std::set<std::string>> keys;  // key -> files that ask for it
  for (const char* folder : kGameFolders) {
    const fs::path root = fs::path(DOLLSALON_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
        if (!CompletedAtRunTime((*it)[1])) keys[(*it)[1]].insert(fs::relative(entry.path(), DOLLSALON_SOURCE_DIR));
      }
    }
  }
  return keys;
}

TEST(ShippedTranslations, EveryKeyTheCodeAsksForIsInEveryLanguage) {
  const auto asked = KeysInTheCode();
  // The scan must see the game's texts, or it would pass on an empty list.
  ASSERT_GT(asked.size(), 50u);
  ASSERT_TRUE(asked.count("key.ok"));
  for (const auto& language : contentgen::ShippedTranslations({})) {
    std::set<std::string> shipped;
    for (const auto& [key, text] : language.texts) shipped.insert(key);
    for (const auto& [key, files] : asked) {
      EXPECT_TRUE(shipped.count(key)) << language.name << " has no text for " << key << " (asked for in "
                                      << *files.begin() << ")";
    }
  }
}

}  // namespace

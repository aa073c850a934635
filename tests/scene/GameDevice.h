#pragma once
// One device for a test of the game's scene: a data folder of its own (removed afterwards), the options
// that launch the game on it with the sample content and no reachable game server, and what an earlier
// launch could have stored there.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "scene/GameScene.h"

namespace game::testing {

class GameDevice {
 public:
  /// `name` tells the folders of different suites apart; `sampleContentDir` empty: no content.
  GameDevice(const std::string& name, const std::string& sampleContentDir) {
    static std::atomic<int> counter{0};
    root = (std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(root);
    options.paths = engine::AppPaths::FromDataRoot(root);
    options.apiUrl = "http://127.0.0.1:9";  // nothing listens: the registration fails at once
    options.sampleContentDir = sampleContentDir;
    options.picturesFolder = root + "/Pictures";
  }
  ~GameDevice() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  GameDevice(const GameDevice&) = delete;
  GameDevice& operator=(const GameDevice&) = delete;

  /// What an earlier launch stored once the player had answered the privacy pop-up.
  void AnswerPrivacyEarlier(int age) {
    engine::Preferences prefs(options.paths.preferencesFile, clock);
    RemoteItemsBackup backup;
    GameDataManager data(prefs, options.paths.persistentData, backup, clock);
    data.SaveUserAge(age);
    data.OnAcceptPrivacyPolicyClick();
  }

  std::string root;
  engine::SystemClock clock;
  GameSceneOptions options;
};

/// The captured log, a line each, for a failure message.
inline std::string Joined(const engine::ScopedLogCapture& log) {
  std::string out;
  for (const auto& line : log.Lines()) out += line.text + "\n";
  return out;
}

}  // namespace game::testing

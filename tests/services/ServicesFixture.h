#pragma once
// A device for the services' tests: a preference file and game data in a folder of their own, a manual
// clock and a frame driver for the awaited steps.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/prefs/GameDataManager.h"
#include "app/root/RemoteItemsBackup.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "foundation/bus/EventBus.h"

namespace game::testing {

class ServicesDevice {
 public:
  ServicesDevice() {
    static std::atomic<int> counter{0};
    root = (std::filesystem::temp_directory_path() /
            ("services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    EventBus::ResetForTests();
    Reopen();
  }
  ~ServicesDevice() {
    data.reset();
    prefs.reset();
    EventBus::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  /// A new start of the game on the same files.
  void Reopen() {
    if (prefs) (void)prefs->Save();
    data.reset();
    prefs = std::make_unique<engine::Preferences>(root + "/prefs.json", clock);
    data = std::make_unique<GameDataManager>(*prefs, root, backup, clock);
  }

  std::string root;
  engine::ManualClock clock{engine::DateTime(2026, 12, 27, 12, 0, 0, 0, engine::DateTimeKind::Utc)};
  RemoteItemsBackup backup;
  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<GameDataManager> data;
  engine::testing::FrameDriver frames;
};

}  // namespace game::testing

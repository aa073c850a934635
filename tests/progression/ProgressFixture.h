/*
 * Gives the progression tests a common base on which stored values survive from one controller or
 * manager to the next within a test, but not between tests. The constructor clears the event bus
 * and loads the game data; the destructor empties the scene while the objects that its components
 * point to still exist. Tests set preferences first, then build a controller and call Init
 * themselves.
 */
#pragma once
// A headless engine with a preference store behind the real GameDataManager, a remote that records the
// inventory backups, a manual clock and a progress controller on a status table.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "progression/ProgressController.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

// Records single items; a call to AddItems leaves no entry. RestoryItems returns a reference, so
// the empty optional has to be a member that outlives the call.
class RecordingRemote final : public IGameDataManagerRemote {
 public:
  void AddItem(const std::string& id, int32_t quantity) override { added.emplace_back(id, quantity); }
  void AddItems(const std::vector<std::string>&) override {}
  bool IsClearLaunch() const override { return false; }
  std::optional<Inventory>& RestoryItems() override { return none; }
  std::optional<Inventory> none;
  std::vector<std::pair<std::string, int32_t>> added;
};

// Without a key the row gets one from its start value, for example key.status.12 for a start of
// 12.
inline ProgressStatus StatusRow(int start, int threshold, std::string key = {}) {
  ProgressStatus s;
  s.StartValue = start;
  s.RewardThreshold = threshold;
  s.TextKey = key.empty() ? "key.status." + std::to_string(start) : std::move(key);
  return s;
}

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    EventBus::ResetForTests();
    gameData.Init();
  }
  ~ProgressTest() override {
    // The engine is declared first and so destroyed last, after gameData, prefs and clock.
    // Clearing the scene here removes the components before the things they hold pointers to.
    engine.scene().Clear();
    EventBus::ResetForTests();
  }

  /// A controller on the table (0, 5) (12, 5) (30, 4), not yet initialised.
  ProgressController& MakeController(std::vector<ProgressStatus> rows = {StatusRow(0, 5), StatusRow(12, 5),
                                                                         StatusRow(30, 4)}) {
    controller = &engine.scene().CreateGameObject("ProgressController").AddComponent<ProgressController>();
    controller->gameData = &gameData;
    controller->clock = &clock;
    controller->progressStatusConfig = std::make_shared<ProgressStatusConfig>(std::move(rows));
    return *controller;
  }
  void Frames(int n) {
    // The condition never holds, so the engine runs its full n frames.
    engine.RunUntil([] { return false; }, n);
  }
  template <class P>
  bool Until(P done, int maxFrames = 600) {
    // False means that maxFrames ran out before done held, so callers wrap this in an assertion.
    return engine.RunUntil(done, maxFrames);
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  TempFolder folder;
  engine::ManualClock clock{engine::DateTime(2026, 3, 10, 9, 0, 0, 0, engine::DateTimeKind::Utc)};
  engine::Preferences prefs{folder / "prefs.json", clock};
  RecordingRemote remote;
  GameDataManager gameData{prefs, folder.Path(), remote, clock};
  ProgressController* controller = nullptr;
};

}  // namespace game::testing

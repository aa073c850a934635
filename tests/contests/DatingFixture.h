#pragma once
// A logic-only engine with the dating challenge's manager on a manual clock and a fresh preference
// store, fed from a scripted date source; doubles for the main menu, the tracker and the status
// listeners record what the challenge told them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contests/dating/DailyChallengeManager.h"
#include "engine/async/CompletionSource.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"
#include "menu/IMainMenuController.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

/// Dates made from their id alone (no bundle); an id may be set to answer with another id's asset, or to
/// wait until the test lets it go.
class ScriptedDates final : public IDatingChallengePreviewSource {
 public:
  std::vector<std::string> loads;
  std::vector<std::string> unloads;
  /// Ids answered with the asset of another id.
  std::map<std::string, std::string> answerAs;
  /// Ids that cannot be had.
  std::vector<std::string> missing;
  /// Ids whose load waits for its source to be completed.
  std::map<std::string, engine::CompletionSource<std::shared_ptr<const DatingChallengeInfo>>> held;

  static std::shared_ptr<const DatingChallengeInfo> Info(const std::string& id) {
    auto settings = std::make_shared<engine::SettingsAsset>();
    settings->name = id + "_datingdailychallenge";
    settings->recordType = "DatingChallengeInfo";
    return std::make_shared<DatingChallengeInfo>(DatingChallengeInfo{settings, nullptr});
  }

  engine::Task<std::shared_ptr<const DatingChallengeInfo>> LoadDatingChallengePreview(
      std::string datingId) override {
    loads.push_back(datingId);
    if (auto it = held.find(datingId); it != held.end()) return it->second.Task();
    if (std::find(missing.begin(), missing.end(), datingId) != missing.end()) {
      return engine::Task<std::shared_ptr<const DatingChallengeInfo>>::FromResult(nullptr);
    }
    const auto as = answerAs.find(datingId);
    return engine::Task<std::shared_ptr<const DatingChallengeInfo>>::FromResult(
        Info(as != answerAs.end() ? as->second : datingId));
  }
  void UnLoadDatingChallengePreview(const std::string& datingId) override { unloads.push_back(datingId); }
};

class MenuModes final : public IMainMenuController {
 public:
  std::vector<MenuMode> modes;
  const std::vector<std::string>& dollsOnStart() const override { return dolls; }
  void SetMode(MenuMode mode) override { modes.push_back(mode); }
  engine::Task<void> ReplaceCreatedDoll(std::string) override { return engine::Task<void>::Completed(); }
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string) override {
    return engine::Task<void>::Completed();
  }
  engine::Task<void> AddDoll(std::string) override { return engine::Task<void>::Completed(); }
  void AddLoadingPlaceholderDoll(const std::string&) override {}
  void ShowLoading() override {}
  void HideLoading() override {}
  std::vector<std::string> dolls;
};

class Actions final : public IZTracker {
 public:
  struct Sent {
    std::string action;
    ZTrackerParams params;
  };
  std::vector<Sent> completed;
  std::vector<std::string> clicks;
  void SendCustomEvent(const std::string&, const ZTrackerParams*) override {}
  void SendButtonClick(const std::string& id) override { clicks.push_back(id); }
  void SendDollClick(const std::string&, EventPlace) override {}
  void SendCompletedAction(const std::string& action, const ZTrackerParams* params) override {
    completed.push_back({action, params != nullptr ? *params : ZTrackerParams{}});
  }
};

class StatusLog final : public IDatingChallengeUpdateListener {
 public:
  std::vector<DatingStatus> statuses;
  std::shared_ptr<DatingInfoResponse> last;
  void OnDatingChallengeStatusUpdate(std::shared_ptr<DatingInfoResponse> info) override {
    statuses.push_back(info->DatingStatus);
    last = std::move(info);
  }
};

class CountdownLog final : public INextDatingTimerStepListener {
 public:
  std::vector<double> steps;
  int finished = 0;
  void OnNextDatingTimerStep(engine::TimeSpan timeLeft) override { steps.push_back(timeLeft.TotalSeconds()); }
  void OnTimerFinished() override { ++finished; }
};

class DatingTest : public ::testing::Test {
 protected:
  DatingTest() {
    EventBus::ResetForTests();
    DailyChallengeManager::ResetForTests();
    clock.SetUtcNow(*engine::DateTime::FromParts(2026, 3, 1, 10, 0, 0));
    for (IGlobalSubscriber* s : std::initializer_list<IGlobalSubscriber*>{&menu, &tracker, &log})
      EventBus::Subscribe(s);
  }
  ~DatingTest() override {
    engine.scene().Clear();
    EventBus::ResetForTests();
    DailyChallengeManager::ResetForTests();
  }

  DailyChallengeManager& MakeManager(std::vector<std::string> builtIn = {}) {
    engine::GameObject& go = engine.scene().CreateGameObject("DailyChallengeManager");
    go.SetActive(false);
    manager = &go.AddComponent<DailyChallengeManager>();
    manager->buildInDatingIds = std::move(builtIn);
    manager->preferences = &prefs;
    manager->clock = &clock;
    manager->previewSource = &dates;
    go.SetActive(true);
    return *manager;
  }

  static DailyChallengesResources Config(std::vector<std::string> ids, std::string coolDown = "01:00:00") {
    DailyChallengesResources r;
    r.datingCoolDown = coolDown;
    r.DatingCoolDown = engine::ParseTimeSpan(coolDown).value_or(engine::TimeSpan::Zero());
    for (auto& id : ids) {
      DatingDailyChallengeResources date;
      date.datingId = id;
      r.datingChallenges.push_back(date);
    }
    return r;
  }

  /// Seconds of game time and of the clock, in frames of a quarter second (the frame loop caps a frame).
  void Seconds(int n) {
    for (int i = 0; i < n * 4; ++i) {
      clock.Advance(engine::TimeSpan::FromMilliseconds(250));
      engine.Tick(0.25);
    }
  }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  TempFolder folder;
  engine::ManualClock clock;
  engine::Preferences prefs{folder / "prefs.json", clock};
  ScriptedDates dates;
  MenuModes menu;
  Actions tracker;
  StatusLog log;
  DailyChallengeManager* manager = nullptr;
};

}  // namespace game::testing

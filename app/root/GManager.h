#pragma once
// The application root: the scene singleton that holds the long-lived managers, runs the two start-up
// chains (one when it is created, one when it starts, side by side), and opens the main menu and the
// game screens for a doll.

#include <memory>
#include <optional>
#include <string>

#include "app/root/GManagerFields.h"
#include "app/root/IGManager.h"
#include "engine/async/Task.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

class GameDataManager;

/// How a launched start-up chain has ended so far.
struct StartupChainState {
  bool finished = false;
  /// The error that ended the chain early ("" when none).
  std::string error;
};

class GManager : public AbstractMonoSingleton<GManager, EntityBehaviour>, public IGManager, public IScreenSwitchListener {
 public:
  GManager() = default;
  GManager(const GManager& other);

  /// The root's fields; the scene sets the references before the root wakes.
  GManagerFields fields;
  /// The preference store; set by the scene, borrowed.
  GameDataManager* gameDataManager = nullptr;

  bool IsMainDollAlreadyLoaded() const override { return fields.IsMainDollAlreadyLoaded; }
  bool AllWasLoaded() const override { return fields.AllWasLoaded; }
  const std::string& CurrentDollName() const { return fields.CurrentDollName; }
  ApplicationName GetApplicationName() const { return fields.appName; }
  const std::shared_ptr<ZTracker>& Tracker() const { return fields.Tracker; }
  const std::shared_ptr<RateUsManager>& GetRateUsManager() const { return fields.rateUsManager; }

  engine::Task<void> OpenMainMenu(SreenSwitchAllowAction allowAction) override;
  /// A failed preparation is logged, clears the loading state and the circle and returns to the main
  /// menu, so the next tap opens the game again.
  engine::Task<void> OpenGame(std::shared_ptr<DollData> dollData,
                              std::optional<AdditionalGameSceneSettings> additionalSettings) override;
  DollData* GetCurrentDollData() override;

  void OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) override;

  const StartupChainState& PrepareStartupState() const { return *prepareState_; }
  const StartupChainState& RunStartupState() const { return *runState_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSingletonDestroy() override;

 private:
  static engine::Task<void> PrepareStartup(engine::Ref<GManager> self);
  static engine::Task<void> RunStartup(engine::Ref<GManager> self);
  static engine::Task<void> PrivacySettings();
  static engine::Task<void> PrivacyCheck(engine::Ref<GManager> self);
  static engine::Task<void> OpenGameRoutine(engine::Ref<GManager> self, std::shared_ptr<DollData> dollData,
                                            std::optional<AdditionalGameSceneSettings> additionalSettings);
  void AnalyticsSttings();
  static void SettingsOnStartApplication();
  void SubscribeOnce();
  bool PrivacyPassed() const;
  /// A screen switch whose listeners have not heard it yet (it closes every open pop-up when they do).
  bool ScreenSwitchPending() const;

  std::shared_ptr<StartupChainState> prepareState_ = std::make_shared<StartupChainState>();
  std::shared_ptr<StartupChainState> runState_ = std::make_shared<StartupChainState>();
  std::optional<ScreenNames> lastHeardSwitch_;
};

}  // namespace game

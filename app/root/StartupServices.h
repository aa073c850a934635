#pragma once
// What the application root asks of the rest of the game while it starts and while it opens the main
// menu. Each service is a bus interface: the manager that provides it subscribes under it, and a call
// that finds no subscriber does nothing (the start-up goes on without that part of the game).

#include <memory>

#include "app/root/ApplicationName.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class PopUpManager;
class RateUsManager;
class ZTracker;

/// The main menu.
class IMainMenuStartup : public virtual IGlobalSubscriber {
 public:
  /// Hands the menu's per-screen-ratio position settings to the layout-on-start component.
  virtual void ApplyStartLayout() = 0;
  /// Creates and subscribes the menu's components; once, while the root is created.
  virtual void InitializeComponents() = 0;
  /// Chooses the menu mode, refreshes the view and starts the carousel's first roll.
  virtual void Init() = 0;
  /// The menu's loading circle.
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
};
GAME_BUS_INTERFACE(IMainMenuStartup);

/// The start-up downloads.
class IStartupDownloads : public virtual IGlobalSubscriber {
 public:
  /// True once the main config and the named configs are in (the bundles go on downloading).
  virtual bool IsInitialDownload() const = 0;
};
GAME_BUS_INTERFACE(IStartupDownloads);

/// The weekly contest.
class IContestManagerStartup : public virtual IGlobalSubscriber {
 public:
  /// Launches the contest's own initialisation and returns at once.
  virtual void Init() = 0;
};
GAME_BUS_INTERFACE(IContestManagerStartup);

/// Star points and ranks.
class IProgressControllerStartup : public virtual IGlobalSubscriber {
 public:
  /// Reads the stored points; must run before the rewards' Init.
  virtual void Init() = 0;
  virtual int CurrentProgress() const = 0;
  /// Awards the daily entry star when the day has changed; completes when the award has.
  virtual engine::Task<void> TryAwardEnterGame() = 0;
};
GAME_BUS_INTERFACE(IProgressControllerStartup);

/// Pending rewards.
class IRewardsControllerStartup : public virtual IGlobalSubscriber {
 public:
  virtual void Init(int currentProgress) = 0;
  virtual void TryGivePendingRewards() = 0;
};
GAME_BUS_INTERFACE(IRewardsControllerStartup);

/// Sticker doll sets.
class IStickersDollSetsManagerStartup : public virtual IGlobalSubscriber {
 public:
  virtual void Init() = 0;
};
GAME_BUS_INTERFACE(IStickersDollSetsManagerStartup);

/// The tracking-consent status.
class IATTManager : public virtual IGlobalSubscriber {
 public:
  /// Completes once a tracking status is known.
  virtual engine::Task<void> CheckTrackingStatus() = 0;
};
GAME_BUS_INTERFACE(IATTManager);

/// Install attribution.
class IAppsFlyerController : public virtual IGlobalSubscriber {
 public:
  virtual void Init(ApplicationName application) = 0;
};
GAME_BUS_INTERFACE(IAppsFlyerController);

/// Analytics.
class IFirebaseController : public virtual IGlobalSubscriber {
 public:
  /// The root launches it without awaiting it.
  virtual engine::Task<void> Init() = 0;
};
GAME_BUS_INTERFACE(IFirebaseController);

/// The store's install referrer.
class IStoreInstallReferrer : public virtual IGlobalSubscriber {
 public:
  virtual void CollectDataGp() = 0;
  /// A referrer was stored on an earlier run; the logo then plays its short version.
  virtual bool HasCollectedDataAny() const = 0;
  /// Sends the referrer once per run when it was collected on this first launch.
  virtual void SendReferrer() = 0;
};
GAME_BUS_INTERFACE(IStoreInstallReferrer);

/// The user-consent request (made fresh by its subscriber for every request).
class IConsentRequester : public virtual IGlobalSubscriber {
 public:
  /// Completes when the consent form is dismissed (at once when none is needed); never fails.
  virtual engine::Task<void> RequestConsent(int userAge) = 0;
};
GAME_BUS_INTERFACE(IConsentRequester);

/// Advertisements.
class IAdsController : public virtual IGlobalSubscriber {
 public:
  /// The root launches it without awaiting it.
  virtual engine::Task<void> Init() = 0;
};
GAME_BUS_INTERFACE(IAdsController);

/// Makes the two services the root owns itself.
class IRootServicesFactory : public virtual IGlobalSubscriber {
 public:
  virtual std::shared_ptr<ZTracker> CreateTracker() = 0;
  virtual std::shared_ptr<RateUsManager> CreateRateUsManager(PopUpManager* popUpManager) = 0;
};
GAME_BUS_INTERFACE(IRootServicesFactory);

/// The set-up half of the platform's notifications service (its manager implements it beside the bus
/// interface the localization tells).
class INotificationsStartup {
 public:
  virtual ~INotificationsStartup() = default;
  /// Launches the notification set-up without awaiting it.
  virtual void InitNotifications() = 0;
};

}  // namespace game

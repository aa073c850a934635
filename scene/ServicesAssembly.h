#pragma once
// The platform services in the game's scene: the usage tracker's factory, the analytics senders and the
// install referrer, the consent service, the age answer and the tracking status, the notifications with
// the desktop's back end, the rate-us prompt with its question, and the advertisements with the
// cross-promotion offers. Made in steps as the assembly reaches the places that need them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/root/ApplicationName.h"
#include "app/settings/DressUpSettingsAssets.h"
#include "foundation/platform/Platform.h"

namespace engine {
class IClock;
class Preferences;
class Scene;
}  // namespace engine

namespace game {

class GameDataManager;
class GManager;
class ICrossPromoLoader;
class IDollClickTracker;
class IUserConsent;
class PopUpManager;
class SceneServicesState;

struct SceneServicesOptions {
  /// False: nothing of the services is made (what the game is without them).
  bool enabled = true;
  PlatformEnum store = PlatformEnum::PlayMarket;
  std::string packageId;
  std::string deviceUniqueId;
  engine::Preferences* preferences = nullptr;
  GameDataManager* gameData = nullptr;
  const engine::IClock* clock = nullptr;
  /// True once the start-up configs are in (or when there is nothing to download).
  std::function<bool()> isInitialDownload;
};

/// Forgets the services' singletons (a test or benchmark that launches the game again).
void ResetServicesForTests();

class SceneServices {
 public:
  explicit SceneServices(SceneServicesOptions options);
  ~SceneServices();
  SceneServices(const SceneServices&) = delete;
  SceneServices& operator=(const SceneServices&) = delete;

  /// The platform's notifications service of each family (kept alive by the platform).
  std::function<std::unique_ptr<INotificationsManager>(NotificationsFamily)> NotificationsFactory();
  /// The analytics senders' ids for the user registration: attribution, analytics.
  static std::pair<std::string, std::string> AnalyticsIds();
  /// The download manager's cross-promotion loader.
  std::function<std::unique_ptr<ICrossPromoLoader>()> CrossPromoLoaderFactory();
  /// Sends the carousel's doll picks through the scene's tracker.
  IDollClickTracker* DollClicks();
  /// The settings pop-up's consent button follows this.
  IUserConsent* Consent();
  /// The service components, the pop-ups and the review opener; then hands the root its references.
  void Place(engine::Scene& scene, PopUpManager& popUps, SafeUrlOpener& urlOpener);
  void WireRoot(GManager& root);
  /// The attribution service's keys of each edition. False when the services are on and have none.
  bool UseAttributionSettings(std::optional<AppsFlyerSettings> settings);

 private:
  std::unique_ptr<SceneServicesState> state_;
};

}  // namespace game

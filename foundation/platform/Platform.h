#pragma once
// What differs per store and operating system: the main-config address, the notifications service, the
// toast, installed-app checks, launching a sibling app, and the local time. One Platform object is made
// per run, for the store the build is for, by MarketSettings.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/ILocalizationManager.h"
#include "foundation/platform/DeviceSupport.h"
#include "foundation/platform/SafeUrlOpener.h"

namespace game {

enum class PlatformEnum { Amazon = 0, IOS = 1, PlayMarket = 2 };

/// The main-config address of each store, as the remote settings give them.
struct ConfigLoadPaths {
  std::string configLoadPathAmazon;
  std::string configLoadPathPlayMarket;
  std::string configLoadPathIOS;
};

/// The server addresses every store shares.
struct ServerAddresses {
  std::string AssetBundleURL;
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;
};

/// The cross-promotion fields the platform reads.
struct CrossPromoOffer {
  std::string url;
  std::string packageName;
  std::string payload;
};

/// Which family of notifications service a platform uses.
enum class NotificationsFamily { Android, IOS };

/// What a platform object is made with (all borrowed except what the factory makes).
struct PlatformServices {
  IDeviceSupport* deviceSupport = nullptr;
  engine::IUrlOpener* urlOpener = nullptr;
  const engine::IClock* clock = nullptr;
  ServerAddresses serverAddresses;
  /// Makes the notifications service of the family; may be empty (no service).
  std::function<std::unique_ptr<INotificationsManager>(NotificationsFamily)> makeNotifications;
};

class Platform {
 public:
  virtual ~Platform() = default;
  PlatformEnum GetPlatformEnum() const { return platformEnum_; }
  /// The notifications service made with the platform, or null.
  INotificationsManager* NotificationsManager() const { return notificationsManager_.get(); }

  virtual std::string GetURLFromMainConfig(const ConfigLoadPaths& configInfo) const = 0;
  virtual void ShowToast(const std::string& message) = 0;
  virtual bool IsPackageInstalled(const std::string& packageName) = 0;
  /// The local wall-clock time (local kind).
  virtual engine::DateTime GetDataTimeNow() const;
  /// Opens the offer's address (web and store addresses only).
  virtual void LaunchOrInstallPackage(const CrossPromoOffer& offer);

  const std::string& GetURLAssetBundles() const { return services_.serverAddresses.AssetBundleURL; }
  const std::string& GetURLPrivacyPolicy() const { return services_.serverAddresses.privacyPolicyUrl; }
  const std::string& GetURLTermsOfUse() const { return services_.serverAddresses.termsOfUseUrl; }
  /// The system's address handler (web and store addresses only).
  SafeUrlOpener& UrlOpener() { return urlOpener_; }

 protected:
  Platform(PlatformEnum platformEnum, PlatformServices services, NotificationsFamily family);
  const PlatformServices& Services() const { return services_; }

 private:
  PlatformEnum platformEnum_;
  PlatformServices services_;
  SafeUrlOpener urlOpener_;
  std::unique_ptr<INotificationsManager> notificationsManager_;
};

/// The two Android stores: the device-support plug-in shows toasts and answers installed checks.
class AndroidPlatform : public Platform {
 public:
  enum class Gravity {
    NO_GRAVITY = 0,
    CENTER_HORIZONTAL = 1,
    LEFT = 3,
    RIGHT = 5,
    CENTER_VERTICAL = 16,
    CENTER = 17,
    TOP = 48,
    BOTTOM = 80
  };
  enum class ToastLength { SHORT = 0, LONG = 1 };

  void ShowToast(const std::string& message) override;
  bool IsPackageInstalled(const std::string& packageName) override;

 protected:
  AndroidPlatform(PlatformEnum platformEnum, PlatformServices services)
      : Platform(platformEnum, std::move(services), NotificationsFamily::Android) {}
};

class Amazon final : public AndroidPlatform {
 public:
  explicit Amazon(PlatformServices services) : AndroidPlatform(PlatformEnum::Amazon, std::move(services)) {}
  std::string GetURLFromMainConfig(const ConfigLoadPaths& configInfo) const override {
    return configInfo.configLoadPathAmazon;
  }
};

class PlayMarket final : public AndroidPlatform {
 public:
  explicit PlayMarket(PlatformServices services) : AndroidPlatform(PlatformEnum::PlayMarket, std::move(services)) {}
  std::string GetURLFromMainConfig(const ConfigLoadPaths& configInfo) const override {
    return configInfo.configLoadPathPlayMarket;
  }
  /// Hands the package (and the payload when there is one) to the plug-in's launch-or-install.
  void LaunchOrInstallPackage(const CrossPromoOffer& offer) override;
};

class IOS final : public Platform {
 public:
  explicit IOS(PlatformServices services) : Platform(PlatformEnum::IOS, std::move(services), NotificationsFamily::IOS) {}
  std::string GetURLFromMainConfig(const ConfigLoadPaths& configInfo) const override {
    return configInfo.configLoadPathIOS;
  }
  void ShowToast(const std::string& /*message*/) override {}
  bool IsPackageInstalled(const std::string& /*packageName*/) override { return false; }
};

/// Makes the platform object of a store; throws std::invalid_argument("Unsupported platform: N").
std::unique_ptr<Platform> MakePlatform(PlatformEnum store, PlatformServices services);

/// The scene's store setting and the one platform object made from it on first read.
class MarketSettings : public AbstractMonoSingleton<MarketSettings, EntityBehaviour> {
 public:
  MarketSettings() = default;
  /// A copy keeps the setting and the services; it makes its own platform when first read.
  MarketSettings(const MarketSettings& other)
      : AbstractMonoSingleton<MarketSettings, EntityBehaviour>(other),
        currentBuildPlatform(other.currentBuildPlatform),
        services_(other.services_) {}

  PlatformEnum currentBuildPlatform = PlatformEnum::PlayMarket;

  /// What the platform will be made with; set by the application before the first read.
  void SetServices(PlatformServices services) { services_ = std::move(services); }
  /// The platform (made on the first read).
  class Platform& GetPlatform();

 private:
  PlatformServices services_;
  std::unique_ptr<class Platform> _platform;
};

}  // namespace game

#pragma once
// The two outside measurement services the start-up starts: the analytics service (FirebaseController)
// and the install-attribution service (AppsFlyerController). Each is a sender whose id the start-up's
// user registration collects from the bus. The services themselves stand behind small interfaces; the
// desktop ones below talk to nobody and give each install a stable id made from the device's id.

#include <functional>
#include <memory>
#include <string>

#include "app/root/StartupServices.h"
#include "engine/async/Task.h"
#include "foundation/bus/IEventsSender.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class StoreInstallReferrer;

/// The analytics service.
class IAnalyticsSdk {
 public:
  enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
  };
  virtual ~IAnalyticsSdk() = default;
  virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
  /// The app instance's id; throws when the service cannot tell it.
  virtual engine::Task<std::string> GetAnalyticsInstanceIdAsync() = 0;
};

/// The install-attribution service.
class IAttributionSdk {
 public:
  struct Consent {
    bool isUserSubjectToGDPR = false, hasConsentForDataUsage = false, hasConsentForAdsPersonalization = false,
         hasConsentForAdStorage = false;
  };
  virtual ~IAttributionSdk() = default;
  /// `conversionData` (when set) hears the conversion data once it is known.
  virtual void InitSDK(const std::string& devKey, const std::string& appId,
                       std::function<void(const std::string&)> conversionData) = 0;
  virtual std::string GetAppsFlyerId() const = 0;
  virtual void SetIsDebug(bool debug) = 0;
  virtual void SetConsentData(const Consent& consent) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void StartSDK() = 0;
};

/// Desktop analytics: always available, its id a stable hash of the device's id.
class DesktopAnalyticsSdk final : public IAnalyticsSdk {
 public:
  explicit DesktopAnalyticsSdk(std::string deviceUniqueId) : deviceUniqueId_(std::move(deviceUniqueId)) {}
  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  engine::Task<std::string> GetAnalyticsInstanceIdAsync() override;

 private:
  std::string deviceUniqueId_;
};

/// Desktop attribution: no conversion data ever comes; its id a stable hash of the device's id.
class DesktopAttributionSdk final : public IAttributionSdk {
 public:
  explicit DesktopAttributionSdk(std::string deviceUniqueId) : deviceUniqueId_(std::move(deviceUniqueId)) {}
  void InitSDK(const std::string& devKey, const std::string& appId,
               std::function<void(const std::string&)>) override;
  std::string GetAppsFlyerId() const override;
  void SetIsDebug(bool) override {}
  void SetConsentData(const Consent& consent) override { consent_ = consent; }
  void SetCustomerUserId(const std::string& id) override { customerUserId_ = id; }
  void StartSDK() override { started_ = true; }

  bool started() const { return started_; }
  const Consent& consent() const { return consent_; }
  const std::string& customerUserId() const { return customerUserId_; }
  const std::string& devKey() const { return devKey_; }

 private:
  std::string deviceUniqueId_;
  std::string devKey_;
  Consent consent_;
  std::string customerUserId_;
  bool started_ = false;
};

class FirebaseController final : public engine::ComponentT<FirebaseController, EntityBehaviour>,
                                 public IEventsSender,
                                 public IFirebaseController {
 public:
  FirebaseController() = default;
  FirebaseController(const FirebaseController& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<FirebaseController, EntityBehaviour>(other),
        IEventsSender(other),
        IFirebaseController(other),
        sdk(other.sdk) {}

  EventsSenderTypeEnum SenderType() const override { return EventsSenderTypeEnum::FireBase; }
  std::string SenderId() const override { return senderId_; }
  engine::Task<void> Init() override;

  void OnEnable() override;
  void OnDisable() override;

  /// Borrowed; none: the analytics never start.
  IAnalyticsSdk* sdk = nullptr;

 private:
  std::string senderId_;
};

class AppsFlyerController final : public engine::ComponentT<AppsFlyerController, EntityBehaviour>,
                                  public IEventsSender,
                                  public IAppsFlyerController {
 public:
  AppsFlyerController() = default;
  AppsFlyerController(const AppsFlyerController& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<AppsFlyerController, EntityBehaviour>(other),
        IEventsSender(other),
        IAppsFlyerController(other),
        sdk(other.sdk),
        referrer(other.referrer),
        attributionKeys(other.attributionKeys) {}

  EventsSenderTypeEnum SenderType() const override { return EventsSenderTypeEnum::AppsFlyer; }
  std::string SenderId() const override { return senderId_; }
  void Init(ApplicationName application) override;
  /// The conversion data arrived: handed to the install referrer.
  void OnConversionDataSuccess(const std::string& conversionData);

  void OnEnable() override;
  void OnDisable() override;

  IAttributionSdk* sdk = nullptr;
  StoreInstallReferrer* referrer = nullptr;
  /// The attribution key of each edition (the settings asset's entries); an edition without one starts
  /// the service with an empty key.
  std::function<std::string(ApplicationName)> attributionKeys;

 private:
  std::string senderId_;
};

}  // namespace game

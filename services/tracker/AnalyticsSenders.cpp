/*
 * Starts the analytics and attribution services and keeps the id each one gives, which SenderId
 * then hands out. FirebaseController gets its id over two awaits, so its SenderId stays empty
 * until Init has succeeded. AppsFlyerController does its whole start in one call and passes
 * conversion data on to the install referrer. Both only log a warning when no service is set.
 */
#include "services/tracker/AnalyticsSenders.h"

#include <exception>

#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/HashUtils.h"
#include "services/referrer/StoreInstallReferrer.h"

namespace game {

engine::Task<IAnalyticsSdk::DependencyStatus> DesktopAnalyticsSdk::CheckAndFixDependenciesAsync() {
  co_return DependencyStatus::Available;
}

engine::Task<std::string> DesktopAnalyticsSdk::GetAnalyticsInstanceIdAsync() {
  // The prefix differs from the one in GetAppsFlyerId, so one device gets two distinct ids, each
  // the same on every run.
  co_return HashUtils::CreateMD5("analytics:" + deviceUniqueId_);
}

void DesktopAttributionSdk::InitSDK(const std::string& devKey, const std::string& /*appId*/,
                                    std::function<void(const std::string&)> /*conversionData*/) {
  devKey_ = devKey;
}

std::string DesktopAttributionSdk::GetAppsFlyerId() const {
  return HashUtils::CreateMD5("attribution:" + deviceUniqueId_);
}

void FirebaseController::OnEnable() {
  EventBus::Subscribe(this);
}
void FirebaseController::OnDisable() {
  EventBus::Unsubscribe(this);
}

engine::Task<void> FirebaseController::Init() {
  if (sdk == nullptr) {
    DebugLog::LogWarning("FirebaseController: no analytics service on this device");
    co_return;
  }
  // The component may be destroyed during an await, so it is reached afterwards only through this
  // reference, and the service through a local copy.
  engine::Ref<FirebaseController> self = this;
  IAnalyticsSdk* service = sdk;
  const IAnalyticsSdk::DependencyStatus status = co_await service->CheckAndFixDependenciesAsync();
  if (status != IAnalyticsSdk::DependencyStatus::Available) {
    DebugLog::LogError("Could not resolve all Firebase dependencies: " +
                       std::to_string(static_cast<int>(status)));
    co_return;
  }
  // The id request may throw; catching it here logs the failure and leaves senderId_ as it was.
  try {
    std::string id = co_await service->GetAnalyticsInstanceIdAsync();
    if (FirebaseController* alive = self.Get()) {
      alive->senderId_ = id;
      DebugLog::Log("Firebase instance id: " + id);
    }
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("FirebaseController: ") + e.what());
  }
}

void AppsFlyerController::OnEnable() {
  EventBus::Subscribe(this);
}
void AppsFlyerController::OnDisable() {
  EventBus::Unsubscribe(this);
}

void AppsFlyerController::Init(ApplicationName application) {
  if (sdk == nullptr) {
    DebugLog::LogWarning("AppsFlyerController: no attribution service on this device");
    return;
  }
  // Calling an empty std::function throws, so an unset attributionKeys gives an empty key instead.
  const std::string key = attributionKeys ? attributionKeys(application) : std::string();
  std::function<void(const std::string&)> conversion;
  // Once the conversion data has been recorded, no callback is passed, so a later run does not
  // overwrite it.
  if (referrer == nullptr || !referrer->HasCollectedDataAf()) {
    engine::Ref<AppsFlyerController> self = this;
    // The callback may fire after the component is gone, so it holds a reference to check and not
    // a bare this.
    conversion = [self](const std::string& data) {
      if (AppsFlyerController* alive = self.Get()) alive->OnConversionDataSuccess(data);
    };
  }
  sdk->InitSDK(key, "", std::move(conversion));
  senderId_ = sdk->GetAppsFlyerId();
  DebugLog::Log("AppsFlyer id: " + senderId_);
  sdk->SetIsDebug(false);
  // The same fixed consent goes out for every player: data usage granted, ads personalisation and
  // ad storage denied. It is set before StartSDK, as is the customer id, so the service starts
  // with both in place.
  sdk->SetConsentData({.isUserSubjectToGDPR = true,
                       .hasConsentForDataUsage = true,
                       .hasConsentForAdsPersonalization = false,
                       .hasConsentForAdStorage = false});
  sdk->SetCustomerUserId(senderId_);
  sdk->StartSDK();
}

void AppsFlyerController::OnConversionDataSuccess(const std::string& conversionData) {
  if (referrer != nullptr) referrer->CollectDataAf(conversionData);
}

}  // namespace game

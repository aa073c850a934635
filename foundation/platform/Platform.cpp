/*
 * Forwards platform requests to the services handed in at construction, and picks the concrete
 * platform for a store. Missing device support turns toasts and package launches into no-ops and
 * makes IsPackageInstalled answer false, whereas a missing clock throws.
 */
#include "foundation/platform/Platform.h"

#include <stdexcept>

#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"

namespace game {

// urlOpener_ reads the member services_, since the parameter has been moved from. Members are
// initialised in declaration order, so services_ must stay declared before urlOpener_.
Platform::Platform(PlatformEnum platformEnum, PlatformServices services, NotificationsFamily family)
    : platformEnum_(platformEnum), services_(std::move(services)), urlOpener_(services_.urlOpener) {
  if (services_.makeNotifications) notificationsManager_ = services_.makeNotifications(family);
}

engine::DateTime Platform::GetDataTimeNow() const {
  if (services_.clock == nullptr) throw std::logic_error("Platform: no clock");
  return services_.clock->LocalNow();
}

void Platform::LaunchOrInstallPackage(const CrossPromoOffer& offer) { urlOpener_.Open(offer.url); }

void AndroidPlatform::ShowToast(const std::string& message) {
  if (Services().deviceSupport == nullptr) return;
  Services().deviceSupport->ShowToast(
      message, static_cast<int>(Gravity::TOP) + static_cast<int>(Gravity::CENTER_HORIZONTAL),
      static_cast<int>(ToastLength::LONG));
}

bool AndroidPlatform::IsPackageInstalled(const std::string& packageName) {
  return Services().deviceSupport != nullptr && Services().deviceSupport->IsPackageInstalled(packageName);
}

void PlayMarket::LaunchOrInstallPackage(const CrossPromoOffer& offer) {
  if (Services().deviceSupport == nullptr) return;
  // The argument count carries meaning, so an empty payload is left out, not passed as an empty
  // second argument.
  if (offer.payload.empty()) {
    Services().deviceSupport->LaunchOrInstall({offer.packageName});
  } else {
    Services().deviceSupport->LaunchOrInstall({offer.packageName, offer.payload});
  }
}

std::unique_ptr<Platform> MakePlatform(PlatformEnum store, PlatformServices services) {
  switch (store) {
    case PlatformEnum::Amazon:
      return std::make_unique<Amazon>(std::move(services));
    case PlatformEnum::IOS:
      return std::make_unique<IOS>(std::move(services));
    case PlatformEnum::PlayMarket:
      return std::make_unique<PlayMarket>(std::move(services));
  }
  // Reached only by a value outside the three cases, such as a cast integer.
  throw std::invalid_argument(Format("Unsupported platform: {0}", static_cast<int>(store)));
}

Platform& MarketSettings::GetPlatform() {
  // Built on the first call and kept; changing currentBuildPlatform or services_ afterwards does
  // not alter the existing platform.
  if (!_platform) _platform = MakePlatform(currentBuildPlatform, services_);
  return *_platform;
}

}  // namespace game

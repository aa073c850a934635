#pragma once
// The user-consent service the advertisements ask before they start: update the consent information
// (tagged as under the age of consent or not), read the consent status, and load and show the consent
// form when the service requires it. The desktop is answered as a device outside the consent region:
// no form is required, and the settings pop-up offers no privacy options.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menu/PopUpServices.h"

namespace game {

/// A test device's settings, for debug builds: the service answers as for a device outside the
/// European Economic Area, for the listed devices.
struct ConsentDebugSettings {
  bool outsideEuropeanEconomicArea = false;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  /// Unset: the service's default.
  std::optional<bool> TagForUnderAgeOfConsent;
  std::optional<ConsentDebugSettings> debug;
};

struct ConsentFormError {
  int ErrorCode = 0;
  std::string Message;
};

using ConsentCallback = std::function<void(std::optional<ConsentFormError>)>;

class IConsentInformation {
 public:
  virtual ~IConsentInformation() = default;
  virtual void Update(const ConsentRequestParameters& parameters, ConsentCallback updated) = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCallback dismissed) = 0;
};

/// Outside the consent region: every update succeeds, nothing is required, no form is shown.
class DesktopConsentInformation final : public IConsentInformation {
 public:
  void Update(const ConsentRequestParameters& parameters, ConsentCallback updated) override {
    lastParameters_ = parameters;
    status_ = ConsentStatus::NotRequired;
    updated(std::nullopt);
  }
  ConsentStatus GetConsentStatus() const override { return status_; }
  void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) override { dismissed(std::nullopt); }
  void ShowPrivacyOptionsForm(ConsentCallback dismissed) override {
    dismissed(ConsentFormError{0, "no privacy options outside the consent region"});
  }
  const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }

 private:
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::optional<ConsentRequestParameters> lastParameters_;
};

}  // namespace game

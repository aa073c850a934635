#pragma once
// A second consent component beside the start-up's request: it asks the consent service for an update
// tagged from the player's age group, and once the logo has been shown it lets the service show its
// consent form when one is required. An update error only marks the component; a form error is logged.
//
// WatchAdMobButton: a button that asks the advertisement policy for an ordinary (unforced) advertisement
// and does not wait for it.

#include <memory>
#include <optional>
#include <string>

#include "app/records/AgeStatus.h"
#include "engine/async/Task.h"
#include "foundation/buttons/CustomButton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "services/ads/ConsentSdk.h"

namespace game {

class AdMobUMP final : public engine::ComponentT<AdMobUMP, EntityBehaviour> {
 public:
  AdMobUMP() = default;
  AdMobUMP(const AdMobUMP& other)
      : engine::ComponentT<AdMobUMP, EntityBehaviour>(other), consent(other.consent) {}

  /// Under16 is a child, More16 is not; an unanswered age group has no answer (none).
  static std::optional<bool> IsChild(AgeStatus ageStatus);
  /// Asks the consent service for an update tagged from the age group; the answer goes to
  /// OnConsentInfoUpdated.
  void UpdateConsentInformation(AgeStatus ageStatus);
#ifndef NDEBUG
  /// The same, as a test device outside the European Economic Area (debug builds only).
  void UpdateConsentInformationTestMod(AgeStatus ageStatus, const std::string& deviceUniqueId);
#endif
  /// The logo has been shown: the consent form may come up now.
  void OnShowLogo() {
    _canShowConsentWWindow = true;
  }
  /// The service's answer to an update: an error marks IsHaveError; otherwise, once the logo has been
  /// shown, the form is loaded and shown when required.
  void OnConsentInfoUpdated(std::optional<ConsentFormError> error);

  bool IsConsentInformationUpdated = false;
  bool IsHaveError = false;
  /// The consent service (the desktop's answers as outside the consent region); borrowed.
  IConsentInformation* consent = nullptr;

 private:
  void Ask(const ConsentRequestParameters& parameters);
  engine::Task<void> ShowFormWhenAllowed();

  bool _canShowConsentWWindow = false;
};

class WatchAdMobButton final : public engine::ComponentT<WatchAdMobButton, CustomButton> {
 public:
  WatchAdMobButton() = default;
  WatchAdMobButton(const WatchAdMobButton& other) : ComponentT(other) {}

  /// An ordinary advertisement request, not awaited.
  void ShowAdMob();

 protected:
  void OnClick() override { ShowAdMob(); }
};

}  // namespace game

/*
 * Sends a consent update tagged from the player's age group and, once it succeeds, holds the form
 * back until OnShowLogo has been called. Both update routines fill their own parameters and go
 * through Ask, whose callback leads to OnConsentInfoUpdated and then ShowFormWhenAllowed. The
 * callbacks and the wait hold an engine::Ref instead of `this`, because the component may be
 * destroyed while an answer is pending.
 */
#include "services/ads/AdMobUMP.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "app/root/IInterstitialAds.h"
#include "engine/async/FrameWait.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

std::optional<bool> AdMobUMP::IsChild(AgeStatus ageStatus) {
  switch (ageStatus) {
    case AgeStatus::Under16:
      return true;
    case AgeStatus::More16:
      return false;
    case AgeStatus::None:
      break;
  }
  return std::nullopt;
}

void AdMobUMP::UpdateConsentInformation(AgeStatus ageStatus) {
  ConsentRequestParameters parameters;
  // An unanswered age group leaves the tag to the service's default.
  parameters.TagForUnderAgeOfConsent = IsChild(ageStatus);
  Ask(parameters);
}

#ifndef NDEBUG
void AdMobUMP::UpdateConsentInformationTestMod(AgeStatus ageStatus, const std::string& deviceUniqueId) {
  ConsentRequestParameters parameters;
  parameters.TagForUnderAgeOfConsent = IsChild(ageStatus);
  std::string upper = deviceUniqueId;
  // The lambda takes unsigned char because std::toupper is undefined for the negative values a
  // plain char may hold.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  parameters.debug =
      ConsentDebugSettings{.outsideEuropeanEconomicArea = true, .testDeviceHashedIds = {upper}};
  Ask(parameters);
}
#endif

void AdMobUMP::Ask(const ConsentRequestParameters& parameters) {
  if (consent == nullptr) {
    DebugLog::LogWarning("AdMobUMP: no consent service in the scene; nothing asked");
    return;
  }
  engine::Ref<AdMobUMP> self = this;
  // The answer may arrive inside this call, as the desktop service does it, or later.
  consent->Update(parameters, [self](std::optional<ConsentFormError> error) {
    if (AdMobUMP* alive = self.Get()) alive->OnConsentInfoUpdated(std::move(error));
  });
}

void AdMobUMP::OnConsentInfoUpdated(std::optional<ConsentFormError> error) {
  if (error) {
    IsHaveError = true;
    return;
  }
  ShowFormWhenAllowed().Forget();
}

engine::Task<void> AdMobUMP::ShowFormWhenAllowed() {
  engine::Ref<AdMobUMP> self = this;
  // Polled once a frame; a component destroyed meanwhile ends the wait.
  std::function<bool()> allowed = [self] {
    return self.Get() == nullptr || self.Get()->_canShowConsentWWindow;
  };
  co_await engine::WaitUntil(allowed);
  // A destroyed component also ends the wait, so the pointer is fetched again to tell the two
  // cases apart.
  AdMobUMP* alive = self.Get();
  if (alive == nullptr || alive->consent == nullptr) co_return;
  alive->consent->LoadAndShowConsentFormIfRequired([self](std::optional<ConsentFormError> formError) {
    // A form error is logged even when the component is gone; the flag needs a living component
    // and no error.
    AdMobUMP* shown = self.Get();
    if (formError) {
      DebugLog::LogError("AdMobUMP: the consent form failed: " + formError->Message);
      return;
    }
    if (shown != nullptr) shown->IsConsentInformationUpdated = true;
  });
}

void WatchAdMobButton::ShowAdMob() {
  TryShowInterstitialAd(false).Forget();
}

}  // namespace game

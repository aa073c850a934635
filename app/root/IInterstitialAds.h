#pragma once
// The advertisement requests of the screens (the vote panel's continue, the dress-like-the-winner
// replacement, the watch-ad button): the advertisement policy joins the bus under IInterstitialAds.
// Without it in the scene a request is logged and shows nothing.

#include "engine/async/Task.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IInterstitialAds : public virtual IGlobalSubscriber {
 public:
  /// `force` false completes at once and shows nothing; true shows a cross-promotion offer or the ad
  /// network's interstitial. Completes when what was shown has closed.
  virtual engine::Task<void> TryShowInterstitialAd(bool force) = 0;
  /// A rewarded advertisement request: shows nothing and grants nothing.
  virtual void TryShowRewardedAdd() = 0;
};
GAME_BUS_INTERFACE(IInterstitialAds);

namespace interstitial_ads_detail {
inline engine::Task<void> Nothing() {
  co_return;
}
}  // namespace interstitial_ads_detail

/// Asks the scene's advertisement policy; without one, logs and completes at once.
inline engine::Task<void> TryShowInterstitialAd(bool force) {
  if (const SubscribersList* list = EventBus::ListOf<IInterstitialAds>()) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* ads = dynamic_cast<IInterstitialAds*>(s)) return ads->TryShowInterstitialAd(force);
    }
  }
  engine::PlatformLog::Warning("Ads: nothing in the scene answers the advertisement request; nothing shown");
  return interstitial_ads_detail::Nothing();
}

}  // namespace game

/*
 * Counts presses and, when the fifth comes with the panel present, requests a rewarded
 * advertisement and counts from zero again.
 */
#include "contests/weekly/BtnTestVote.h"

#include "app/root/IInterstitialAds.h"
#include "foundation/bus/EventBus.h"

namespace game {

void BtnTestVote::OnClick() {
  ++presses_;
  if (presses_ != kPressesPerRequest || adMobPanel.Get() == nullptr) return;
  presses_ = 0;
  EventBus::RaiseEvent<IInterstitialAds>([](IInterstitialAds* ads) { ads->TryShowRewardedAdd(); });
}

}  // namespace game

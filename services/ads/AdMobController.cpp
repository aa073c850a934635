/*
 * Keeps up to one loaded advertisement per kind, in arrays indexed by the kind. Load asks the
 * network, OnLoaded stores the result and attaches its callbacks, and closing or failing to show
 * drops the advertisement and loads the next. A failed load goes through RetryLater, which waits
 * and calls Load again. Callbacks and delayed retries can arrive after the component is gone, so
 * each checks a shared flag and a reference before touching it.
 */
#include "services/ads/AdMobController.h"

#include <algorithm>
#include <cctype>

#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game::AdsModule {
namespace {

const char* KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::RewardedInterstitial:
      return "rewarded interstitial";
  }
  return "interstitial";
}

engine::Task<void> RetryAfter(engine::Ref<AdMobController> self, std::shared_ptr<bool> alive, double seconds,
                              AdKind kind, std::function<void(AdMobController&, AdKind)> load) {
  co_await engine::Delay(seconds, engine::DelayType::Realtime);
  // The flag is a separate shared object, so it can be read even when the component was destroyed
  // during the delay.
  if (*alive && self.Get() != nullptr) load(*self.Get(), kind);
}

}  // namespace

// Tells the callbacks and retries still outstanding, which share this flag, to leave the component
// alone.
AdMobController::~AdMobController() {
  *alive_ = false;
}

void AdMobController::OnEnable() {
  EventBus::Subscribe(this);
}
void AdMobController::OnDisable() {
  EventBus::Unsubscribe(this);
}

const std::string& AdMobController::UnitOf(AdKind kind) const {
  switch (kind) {
    case AdKind::Interstitial:
      return interstitialAdUnitId;
    case AdKind::Rewarded:
      return rewardedAdUnitId;
    case AdKind::RewardedInterstitial:
      return rewardedInterstitialAdUnitId;
  }
  return interstitialAdUnitId;
}

void AdMobController::InitializeAds(std::function<void(bool)> callback) {
  // Without a network the callback is dropped and never called, so a caller must not wait for it
  // unconditionally.
  if (network == nullptr) {
    DebugLog::LogWarning("AdMobController: no advertising network");
    return;
  }
  network->Initialize(std::move(callback));
}

void AdMobController::Load(AdKind kind) {
  if (network == nullptr) return;
  std::shared_ptr<IAdNetworkAd>& held = ads_[Index(kind)];
  // A showable advertisement is kept and no request is made. One that can no longer be shown is
  // destroyed first, to free the slot.
  if (held && held->CanShowAd()) return;
  if (held) {
    held->Destroy();
    held.reset();
  }
  engine::Ref<AdMobController> self = this;
  std::shared_ptr<bool> alive = alive_;
  network->Load(kind, UnitOf(kind),
                [self, alive, kind](std::shared_ptr<IAdNetworkAd> ad, std::optional<std::string> error) {
                  if (!*alive || self.Get() == nullptr) {
                    // Nobody is left to hold an advertisement that arrives this late, so it is
                    // destroyed here.
                    if (ad) ad->Destroy();
                    return;
                  }
                  self.Get()->OnLoaded(kind, std::move(ad), std::move(error));
                });
}

void AdMobController::OnLoaded(AdKind kind, std::shared_ptr<IAdNetworkAd> ad,
                               std::optional<std::string> error) {
  if (error || !ad) {
    if (ad) ad->Destroy();
    RetryLater(kind);
    return;
  }
  // A success ends the back-off, so the next failure starts again at the first delay.
  retryDelay_[Index(kind)] = 0;
  ads_[Index(kind)] = ad;
  engine::Ref<AdMobController> self = this;
  std::shared_ptr<bool> alive = alive_;
  ad->OnAdFullScreenContentClosed = [self, alive, kind] {
    if (!*alive || self.Get() == nullptr) return;
    AdMobController& c = *self.Get();
    if (kind == AdKind::Interstitial && c.interstitialShown_) {
      // Moved out and cleared before it is answered: the waiting caller may resume at once and
      // show again, and clearing afterwards would wipe out that new wait.
      engine::CompletionSource<bool> shown = std::move(*c.interstitialShown_);
      c.interstitialShown_.reset();
      shown.TrySetResult(true);
    }
    c.DropAndReload(kind);
  };
  ad->OnAdFullScreenContentFailed = [self, alive, kind](const std::string& reason) {
    if (!*alive || self.Get() == nullptr) return;
    AdMobController& c = *self.Get();
    DebugLog::LogWarning(Format("AdMobController: the {0} failed to show: {1}", KindName(kind), reason));
    if (kind == AdKind::Interstitial && c.interstitialShown_) {
      engine::CompletionSource<bool> shown = std::move(*c.interstitialShown_);
      c.interstitialShown_.reset();
      shown.TrySetResult(false);
    }
    c.DropAndReload(kind);
  };
}

void AdMobController::DropAndReload(AdKind kind) {
  std::shared_ptr<IAdNetworkAd>& held = ads_[Index(kind)];
  if (held) {
    held->Destroy();
    held.reset();
  }
  Load(kind);
}

void AdMobController::RetryLater(AdKind kind) {
  double& delay = retryDelay_[Index(kind)];
  // Successive failures wait 30, 60, 120, 240 and 480 seconds, then 600, since the doubled 960 is
  // capped.
  delay = delay <= 0 ? kFirstRetrySeconds : std::min(delay * 2, kLongestRetrySeconds);
  DebugLog::LogWarning(
      Format("AdMobController: no {0} loaded; trying again in {1} s", KindName(kind), delay));
  // One retry per kind waits at a time. A failure reported meanwhile still raises the stored
  // delay, but the waiting retry keeps the delay it started with.
  if (retryPending_[Index(kind)]) return;
  retryPending_[Index(kind)] = true;
  RetryAfter(this, alive_, delay, kind, [](AdMobController& c, AdKind k) {
    // Cleared before loading, so that a new failure can schedule the next retry.
    c.retryPending_[Index(k)] = false;
    c.Load(k);
  }).Forget();
}

engine::Task<bool> AdMobController::ShowInterstitialAd() {
  // The local copy keeps the advertisement alive through Show, even if a callback empties the
  // slot.
  std::shared_ptr<IAdNetworkAd> ad = ads_[Index(AdKind::Interstitial)];
  if (!ad || !ad->CanShowAd()) co_return false;
  // The wait and its task are set up before Show, because a callback may fire inside it and moves
  // the source away.
  interstitialShown_.emplace();
  engine::Task<bool> answer = interstitialShown_->Task();
  ad->Show();
  const bool shown = co_await std::move(answer);
  co_return shown;
}

bool AdMobController::ShowRewarded(AdKind kind) {
  std::shared_ptr<IAdNetworkAd> ad = ads_[Index(kind)];
  if (!ad || !ad->CanShowAd()) return false;
  ad->Show();
  OnUserRewardEarnedCallback();
  return true;
}

void AdMobController::SetRequestConfiguration(bool isLess16) {
  if (network == nullptr) return;
  AdRequestConfiguration configuration;
  // Assigned from a named text: the ternary of two literals trips a false overlap warning in GCC 12.
  static const std::string kRatingG = "G", kRatingT = "T";
  configuration.maxAdContentRating = isLess16 ? kRatingG : kRatingT;
  configuration.tagForChildDirectedTreatment = isLess16;
  network->SetRequestConfiguration(configuration);
}

#ifndef NDEBUG
void AdMobController::SetTestDeviceIds(const std::string& deviceUniqueId) {
  if (network == nullptr) return;
  AdRequestConfiguration configuration;
  std::string upper = deviceUniqueId;
  // Taken as unsigned char, since toupper is undefined for negative values.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  configuration.testDeviceIds.push_back(upper);
  network->SetRequestConfiguration(configuration);
}
#endif

}  // namespace game::AdsModule

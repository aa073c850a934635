/*
 * Runs the advertisement start-up in Init and answers later show requests from the flags that Init
 * leaves behind. Init waits in turn for the config, the cross-promotion offers and the network's
 * start, skipping the waits for whatever the config turns off. A forced request tries the network
 * unless a video is already preloaded, and TryShowFallbackCrossPromo is the common last resort.
 * Since the controller can be destroyed during a wait, the routines go through an engine::Ref
 * before using members again.
 */
#include "services/ads/AdsController.h"

#include <stdexcept>

#include "content/loaders/DownloadManager.h"
#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/PopUp.h"
#include "services/crosspromo/CrossPromoLoader.h"

namespace game::AdsModule {
namespace {

CrossPromo::ICrossPromoManager* TheCrossPromoManager() {
  // Init relies on exactly one manager: none or two on the bus throw here, before the config is
  // read.
  std::vector<CrossPromo::ICrossPromoManager*> managers =
      EventBus::GetSubscribers<CrossPromo::ICrossPromoManager>().ToList();
  if (managers.size() != 1) {
    throw std::logic_error("AdsController: " + std::to_string(managers.size()) +
                           " cross-promotion managers on the bus, one expected");
  }
  return managers.front();
}

// The loader has handed over what it has, or will never start (the main config lists no
// cross-promotion config once the start-up configs are in).
bool CrossPromoSettled() {
  ICrossPromoLoader* loader = DownloadManager::CrossPromoLoader();
  if (loader == nullptr)
    return DownloadManager::IsInitialDownload() || DownloadManager::MainGameConfig() == nullptr;
  if (loader->IsSuccessDownload()) return true;
  // Only the concrete loader can tell whether loading has started; with another implementation,
  // only IsSuccessDownload settles the wait.
  auto* ours = dynamic_cast<CrossPromo::CrossPromoLoader*>(loader);
  return ours != nullptr && !ours->IsLoadStarted() && DownloadManager::IsInitialDownload();
}

}  // namespace

void AdsController::OnEnable() {
  EventBus::Subscribe(this);
}
void AdsController::OnDisable() {
  EventBus::Unsubscribe(this);
}

// The status is ignored: an answer of false also sets the flag, so a failed start still releases
// the wait in Init.
void AdsController::OnInitMobileAds(bool /*status*/) {
  _isAdMobInit = true;
  DebugLog::Log("AdMob init");
}

engine::Task<void> AdsController::Init() {
  engine::Ref<AdsController> self = this;
  _crossPromoManager = TheCrossPromoManager();
  std::function<std::optional<AdsConfig>()> source = adsConfigSource;
  if (!source) {
    source = []() -> std::optional<AdsConfig> {
      // No value means "keep waiting". A main config that is loaded but holds nothing yields a
      // default AdsConfig, which ends the wait.
      if (!DownloadManager::MainConfigLoaded()) return std::nullopt;
      const std::optional<MainGameConfig>* config = DownloadManager::MainGameConfig();
      return config != nullptr && config->has_value() ? (*config)->adsConfig : AdsConfig{};
    };
  }
  // The condition owns a copy of the source, so polling it does not touch the controller.
  std::function<bool()> configIn = [source] { return source().has_value(); };
  co_await engine::WaitUntil(configIn);
  if (self.Get() == nullptr) co_return;
  _adsConfig = source().value_or(AdsConfig{});
  _isAdMobEnabled = _adsConfig.GoogleAdMobEnabled;
  if (_isAdMobEnabled && adMob.Get() != nullptr) {
    adMob.Get()->InitializeAds([self](bool status) {
      if (AdsController* c = self.Get()) c->OnInitMobileAds(status);
    });
  }
  if (_adsConfig.CrossPromoEnabled) {
    std::function<bool()> settled =
        crossPromoSettled ? crossPromoSettled : std::function<bool()>([] { return CrossPromoSettled(); });
    co_await engine::WaitUntil(settled);
    AdsController* c = self.Get();
    if (c == nullptr) co_return;
    // The preload is not awaited, so a video may still be on its way when _isCrossReady is set.
    // The flag is taken once here; the fallback asks the manager again before showing.
    c->_crossPromoManager->PreLoadingNextRandomVideoOffer().Forget();
    c->_isCrossReady = c->_crossPromoManager->HasOffers() || c->_crossPromoManager->HasVideoOffers();
  }
  AdsController* c = self.Get();
  if (c == nullptr) co_return;
  if (c->_isAdMobEnabled) {
    std::function<bool()> started = [self] { return self.Get() == nullptr || self.Get()->_isAdMobInit; };
    co_await engine::WaitUntil(started);
    c = self.Get();
    if (c == nullptr) co_return;
    if (AdMobController* ads = c->adMob.Get()) {
      ads->LoadInterstitialAd();
      ads->LoadRewardedAd();
      ads->LoadRewardedInterstitialAd();
    }
  }
  // Reached with both ad sources turned off as well, so it marks the end of Init and not that an
  // advertisement is ready.
  c->initFinished_ = true;
}

engine::Task<void> AdsController::TryShowInterstitialAd(bool force) {
  if (!force) co_return;
  engine::Ref<AdsController> self = this;
  const bool videoReady = _crossPromoManager != nullptr && _crossPromoManager->IsVideoPreloaded();
  // A preloaded video goes before the network: with one ready, the interstitial is not even tried.
  if (videoReady || !_isAdMobEnabled || adMob.Get() == nullptr) {
    auto fallback = TryShowFallbackCrossPromo();
    co_await std::move(fallback);
    co_return;
  }
  bool shown = false;
  {
    auto show = adMob.Get()->ShowInterstitialAd();
    shown = co_await std::move(show);
  }
  AdsController* c = self.Get();
  // The interstitial may have outlasted the controller, so the fallback runs only if nothing was
  // shown and the controller still exists.
  if (shown || c == nullptr) co_return;
  auto fallback = c->TryShowFallbackCrossPromo();
  co_await std::move(fallback);
}

engine::Task<void> AdsController::TryShowFallbackCrossPromo() {
  // Held in a local because the code after the pop-up's wait needs the manager but should not read
  // the controller's members.
  CrossPromo::ICrossPromoManager* manager = _crossPromoManager;
  if (!_isCrossReady || manager == nullptr || (!manager->IsVideoPreloaded() && !manager->HasOffers()))
    co_return;
  IPopUpManager* popUps = EventBus::GetSubscribers<IPopUpManager>().FirstOrDefault();
  if (popUps == nullptr) co_return;
  PopUp* popUp = popUps->OnCallPopUp(PopUpName::FullScreenAd);
  {
    auto closing = popUp->GetAwaitClosingTask();
    co_await std::move(closing);
  }
  // The next video offer is cached before the next request.
  manager->PreLoadingNextRandomVideoOffer().Forget();
}

}  // namespace game::AdsModule

#pragma once
// The advertisement policy. Once the main config is in it starts the advertising network when the
// config allows it, waits for the cross-promotion offers when cross-promotion is on, has the first
// video offer pre-cached and has the network load its advertisements. An ordinary request shows
// nothing; a forced one (the vote panel's continue) shows a pre-cached video offer, else the network's
// interstitial, else the cross-promotion fallback.

#include <functional>
#include <memory>
#include <optional>

#include "app/root/IInterstitialAds.h"
#include "app/root/StartupServices.h"
#include "content/records/MainGameConfig.h"
#include "engine/async/Task.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "services/ads/AdMobController.h"
#include "services/crosspromo/CrossPromoLoader.h"

namespace game::AdsModule {

class AdsController final : public AbstractMonoSingleton<AdsController, EntityBehaviour>,
                            public IAdsController,
                            public IInterstitialAds {
 public:
  AdsController() = default;
  AdsController(const AdsController& other)
      : IGlobalSubscriber(other),
        AbstractMonoSingleton<AdsController, EntityBehaviour>(other),
        IAdsController(other),
        IInterstitialAds(other),
        adMob(other.adMob) {}

  engine::Ref<AdMobController> adMob;
  /// The main config's ads settings once it is in; none: the download manager's.
  std::function<std::optional<AdsConfig>()> adsConfigSource;
  /// The cross-promotion loader has handed over what it has; none: the download manager's loader.
  std::function<bool()> crossPromoSettled;

  engine::Task<void> Init() override;
  engine::Task<void> TryShowInterstitialAd(bool force) override;
  engine::Task<void> TryShowFallbackCrossPromo();
  void TryShowRewardedAdd() override {}

  bool isAdMobEnabled() const { return _isAdMobEnabled; }
  bool isAdMobInit() const { return _isAdMobInit; }
  bool isCrossReady() const { return _isCrossReady; }
  /// Init has run to its end.
  bool initFinished() const { return initFinished_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInitMobileAds(bool status);

  bool _isAdMobEnabled = false;
  bool _isAdMobInit = false;
  bool _isCrossReady = false;
  bool initFinished_ = false;
  AdsConfig _adsConfig;
  CrossPromo::ICrossPromoManager* _crossPromoManager = nullptr;
};

}  // namespace game::AdsModule

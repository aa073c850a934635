#pragma once
// Wraps the mobile advertising network: starts it, and loads, shows and reloads one advertisement of
// each of three kinds. A failed load is tried again after a back-off that doubles up to ten minutes,
// and a shown interstitial that fails to show answers false, so the caller's fallback runs.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "services/ads/AdNetwork.h"

namespace game::AdsModule {

/// Raised by no part of the game; the wrapper answers it while enabled.
class IAdManager : public virtual IGlobalSubscriber {
 public:
  virtual void LoadInterstitialAd() = 0;
};
GAME_BUS_INTERFACE(IAdManager);

class AdMobController final : public engine::ComponentT<AdMobController, EntityBehaviour>, public IAdManager {
 public:
  static constexpr double kFirstRetrySeconds = 30;
  static constexpr double kLongestRetrySeconds = 600;

  AdMobController() = default;
  AdMobController(const AdMobController& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<AdMobController, EntityBehaviour>(other),
        IAdManager(other),
        interstitialAdUnitId(other.interstitialAdUnitId),
        rewardedInterstitialAdUnitId(other.rewardedInterstitialAdUnitId),
        rewardedAdUnitId(other.rewardedAdUnitId),
        network(other.network) {}
  ~AdMobController() override;

  std::string interstitialAdUnitId;
  std::string rewardedInterstitialAdUnitId;
  std::string rewardedAdUnitId;
  /// Borrowed.
  IAdNetwork* network = nullptr;

  void InitializeAds(std::function<void(bool)> callback);
  void LoadInterstitialAd() override { Load(AdKind::Interstitial); }
  void LoadRewardedAd() { Load(AdKind::Rewarded); }
  void LoadRewardedInterstitialAd() { Load(AdKind::RewardedInterstitial); }
  /// True once a shown interstitial has closed; false at once when none can be shown, or when it
  /// fails to show.
  engine::Task<bool> ShowInterstitialAd();
  bool ShowRewardedAd() { return ShowRewarded(AdKind::Rewarded); }
  bool ShowRewardedInterstitialAd() { return ShowRewarded(AdKind::RewardedInterstitial); }
  void OnUserRewardEarnedCallback() {}
  void SetRequestConfiguration(bool isLess16);
#ifndef NDEBUG
  /// Debug builds only: the device as a test device of the network.
  void SetTestDeviceIds(const std::string& deviceUniqueId);
#endif

  bool HasAd(AdKind kind) const {
    return ads_[Index(kind)] != nullptr;
  }
  /// Seconds until the next try after the latest failed load of the kind (0 when none failed).
  double RetryDelay(AdKind kind) const {
    return retryDelay_[Index(kind)];
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static size_t Index(AdKind kind) {
    return static_cast<size_t>(kind);
  }
  void Load(AdKind kind);
  void OnLoaded(AdKind kind, std::shared_ptr<IAdNetworkAd> ad, std::optional<std::string> error);
  void DropAndReload(AdKind kind);
  void RetryLater(AdKind kind);
  bool ShowRewarded(AdKind kind);
  const std::string& UnitOf(AdKind kind) const;

  std::array<std::shared_ptr<IAdNetworkAd>, 3> ads_;
  std::array<double, 3> retryDelay_{0, 0, 0};
  std::array<bool, 3> retryPending_{false, false, false};
  std::optional<engine::CompletionSource<bool>> interstitialShown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::AdsModule

#pragma once
// The mobile advertising network as the advertisement policy uses it: start it, load one advertisement
// of a kind by its ad unit, ask whether it can still be shown, show it, destroy it, and hear when its
// full-screen content closes or fails to show. The desktop has no ad network: it starts, and every load
// answers that no advertisement was loaded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::AdsModule {

enum class AdKind { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2 };

class IAdNetworkAd {
 public:
  virtual ~IAdNetworkAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string&)> OnAdFullScreenContentFailed;
};

struct AdRequestConfiguration {
  std::string maxAdContentRating;
  bool tagForChildDirectedTreatment = false;
  std::vector<std::string> testDeviceIds;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  /// Calls `done` once the network has started (its status true when it is usable).
  virtual void Initialize(std::function<void(bool)> done) = 0;
  /// Calls `done` with the advertisement, or with an error (and maybe an advertisement to destroy).
  virtual void Load(AdKind kind, const std::string& adUnitId,
                    std::function<void(std::shared_ptr<IAdNetworkAd>, std::optional<std::string>)> done) = 0;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
};

/// The desktop: no advertisement is ever loaded.
class DesktopAdNetwork final : public IAdNetwork {
 public:
  void Initialize(std::function<void(bool)> done) override { done(true); }
  void Load(AdKind, const std::string&,
            std::function<void(std::shared_ptr<IAdNetworkAd>, std::optional<std::string>)> done) override {
    ++loads;
    done(nullptr, std::string("no ad network on this device"));
  }
  void SetRequestConfiguration(const AdRequestConfiguration& configuration) override { last = configuration; }
  int loads = 0;
  AdRequestConfiguration last;
};

}  // namespace game::AdsModule

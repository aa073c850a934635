#pragma once
// The cross-promotion offers of the run: image offers and video offers kept apart, each kind dealt out
// in cycles of a weighted random order, and the three files of the next video offer pre-cached one at a
// time so a video can start without waiting for the network.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RandomGenerator.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "services/crosspromo/CrossPromoLoader.h"

namespace game::CrossPromo {

/// The cache state of one file of an offer.
class CacheInfo {
 public:
  std::string CachedPath;
  bool InProgress = false;
  /// A cached path whose file exists at the moment of asking.
  bool IsPreloaded() const;
  void BeginPreloading() { InProgress = true; }
  void EndPreloading(std::string path) {
    InProgress = false;
    CachedPath = std::move(path);
  }
};

class CrossPromoOfferCached final : public IHaveWeight {
 public:
  explicit CrossPromoOfferCached(CrossPromoOffer offer) : PromoOffer(std::move(offer)) {}
  CrossPromoOffer PromoOffer;
  CacheInfo Fullscreen;
  CacheInfo Video;
  CacheInfo VideoOverlay;
  double Weight() const override { return PromoOffer.Weight(); }
  bool IsFullyPreloaded() const {
    return Fullscreen.IsPreloaded() && Video.IsPreloaded() && VideoOverlay.IsPreloaded();
  }
  bool AnyInProgress() const { return Fullscreen.InProgress || Video.InProgress || VideoOverlay.InProgress; }
};

using OfferPtr = std::shared_ptr<CrossPromoOfferCached>;

class CrossPromoManager final : public engine::ComponentT<CrossPromoManager, EntityBehaviour>,
                                public ICrossPromoManager {
 public:
  CrossPromoManager() = default;
  CrossPromoManager(const CrossPromoManager& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<CrossPromoManager, EntityBehaviour>(other),
        ICrossPromoManager(other),
        isPackageInstalled(other.isPackageInstalled),
        ownCrossPlatformPackage(other.ownCrossPlatformPackage),
        loader(other.loader) {}

  bool HasOffers() const override { return !offers.empty(); }
  bool HasVideoOffers() const override { return !videoOffers.empty(); }
  bool IsVideoPreloaded() const override;
  void SetMainConfig(const CrossPromoConfigWithIncludes& config) override { mainConfig = config; }
  void AddInnerConfig(const CrossPromoOffersConfig& config, double weight) override;
  OfferPtr GetRandomOffer() override;
  OfferPtr GetRandomPreloadedVideoOffer() override;
  OfferPtr GetOfferForContest(const std::string& packageName) override;
  engine::Task<void> PreLoadingNextRandomVideoOffer() override;

  void OnEnable() override;
  void OnDisable() override;

  /// Whether a store package is installed on the device (the platform's check).
  std::function<bool(const std::string&)> isPackageInstalled;
  /// This app's identifier common to its store editions.
  std::string ownCrossPlatformPackage;
  /// The loader that pre-caches the files; none: DownloadManager's.
  ICrossPromoLoader* loader = nullptr;
  /// Starts the manager's own draws (the offers never take draws from the game's shared sequence, so
  /// when an offer config arrives does not change the game's other random choices).
  void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

  /// Sibling apps by cross-platform identifier, with the store identifiers of their editions.
  static const std::map<std::string, std::vector<std::string>>& packagePairs();

  const std::vector<OfferPtr>& Offers() const { return offers; }
  const std::vector<OfferPtr>& VideoOffers() const { return videoOffers; }
  const std::deque<OfferPtr>& RandomizedVideoOffers() const { return randomizedVideoOffers; }

 private:
  void Refill(std::deque<OfferPtr>& queue, const std::vector<OfferPtr>& list);
  ICrossPromoLoader* Loader() const;

  std::vector<OfferPtr> offers;
  std::vector<OfferPtr> videoOffers;
  std::deque<OfferPtr> randomizedOffers;
  std::deque<OfferPtr> randomizedVideoOffers;
  std::optional<CrossPromoConfigWithIncludes> mainConfig;
  engine::RandomGenerator random_{0x0ff3125eedULL};
};

}  // namespace game::CrossPromo

#pragma once
// Fetches the two levels of cross-promotion configs and hands them to the cross-promotion manager over
// the bus, and serves the offers' media: pictures as textures and video and picture files pre-cached on
// the device. A blank address, a config that cannot be had and a config that does not parse all end in
// a completed loader with no offers, so nothing that waits for it waits for ever.

#include <memory>
#include <optional>
#include <string>

#include "content/configs/ICrossPromoLoader.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "services/crosspromo/CrossPromoRecords.h"

namespace game::CrossPromo {

/// The cross-promotion manager on the bus (the loader feeds it; the ads and the full-screen offer ask it).
class CrossPromoOfferCached;
class ICrossPromoManager : public virtual IGlobalSubscriber {
 public:
  virtual bool HasOffers() const = 0;
  virtual bool HasVideoOffers() const = 0;
  virtual bool IsVideoPreloaded() const = 0;
  virtual void SetMainConfig(const CrossPromoConfigWithIncludes& config) = 0;
  virtual void AddInnerConfig(const CrossPromoOffersConfig& config, double weight) = 0;
  virtual std::shared_ptr<CrossPromoOfferCached> GetRandomOffer() = 0;
  virtual std::shared_ptr<CrossPromoOfferCached> GetRandomPreloadedVideoOffer() = 0;
  virtual std::shared_ptr<CrossPromoOfferCached> GetOfferForContest(const std::string& packageName) = 0;
  virtual engine::Task<void> PreLoadingNextRandomVideoOffer() = 0;
};
GAME_BUS_INTERFACE(ICrossPromoManager);

class CrossPromoLoader final : public ICrossPromoLoader {
 public:
  static constexpr int kPreCacheTimeoutSeconds = 25;
  static constexpr unsigned kInnerBatch = 5;

  CrossPromoLoader() = default;
  ~CrossPromoLoader() override { *alive_ = false; }
  CrossPromoLoader(const CrossPromoLoader&) = delete;
  CrossPromoLoader& operator=(const CrossPromoLoader&) = delete;

  bool IsSuccessDownload() const override { return isSuccessDownload_; }
  /// Whether Load was ever called (the main config may list no cross-promotion config at all).
  bool IsLoadStarted() const { return loadStarted_; }
  void Load(std::string mainConfigUrl, ContentCaching cachingStrategy) override;
  /// Not supported: the configs come only from their own addresses.
  void OnSuccessDownload(const std::string& json) override;

  engine::Task<std::shared_ptr<engine::Texture>> LoadCrossImage(std::string url) override;
  engine::Task<std::string> PreLoadCrossResource(std::string url) override;

  const std::optional<CrossPromoConfigWithIncludes>& Config() const { return _config; }
  /// Where an offer's file is kept: the temporary cache, named after the whole address.
  static std::string CacheFileFor(const std::string& url);

  /// The main-config handling, given the text (none: the request failed).
  engine::Task<void> OnMainConfig(std::optional<std::string> text);

 private:
  engine::Task<void> LoadRoutine(std::string url);
  engine::Task<void> LoadInnerConfigs(CrossPromoConfigWithIncludes config);
  static void OnInnerConfig(const std::string& text, double weight);

  bool isSuccessDownload_ = false;
  bool loadStarted_ = false;
  std::optional<CrossPromoConfigWithIncludes> _config;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::CrossPromo

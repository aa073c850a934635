/*
 * Collects offers from arriving configs, keeps image and video offers in separate lists, and deals
 * each list out through a queue in weighted random order. AddInnerConfig fills the lists and
 * reshuffles the queues, and the two random getters take from the front. A video offer is dealt
 * out once PreLoadingNextRandomVideoOffer has cached its three files while it stands at the front.
 * Lists and queues share the same offer objects, so the cache state survives a reshuffle.
 */
#include "services/crosspromo/CrossPromoManager.h"

#include <algorithm>

#include "content/loaders/DownloadManager.h"
#include "engine/platform/Files.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/WeightedRandomList.h"

namespace game::CrossPromo {

// The disk is asked again on each call, so a file deleted from the cache makes the offer count as
// not preloaded.
bool CacheInfo::IsPreloaded() const {
  return !CachedPath.empty() && engine::Files::Exists(CachedPath);
}

void CrossPromoManager::OnEnable() {
  EventBus::Subscribe(this);
}
void CrossPromoManager::OnDisable() {
  EventBus::Unsubscribe(this);
}

const std::map<std::string, std::vector<std::string>>& CrossPromoManager::packagePairs() {
  static const std::map<std::string, std::vector<std::string>> pairs = {
      {"com.dollsalon.game",
       {"com.dollsalon.game.android", "com.dollsalon.game.amazon", "com.dollsalon.game.ios"}},
      {"com.dollsalon.pets", {"com.dollsalon.pets.android", "com.dollsalon.pets.ios"}},
      {"com.dollsalon.wedding", {"com.dollsalon.wedding.android", "com.dollsalon.wedding.ios"}}};
  return pairs;
}

ICrossPromoLoader* CrossPromoManager::Loader() const {
  return loader != nullptr ? loader : DownloadManager::CrossPromoLoader();
}

// Leftovers of the old cycle are dropped first, so a new cycle holds the shuffled list and no
// offer left over from before.
void CrossPromoManager::Refill(std::deque<OfferPtr>& queue, const std::vector<OfferPtr>& list) {
  queue.clear();
  WeightedRandomList<OfferPtr> weighted(list);
  engine::RandomGenerator& random = random_;
  for (OfferPtr& offer : weighted.GetShuffledList([&random] { return random.NextDouble(); }, random)) {
    queue.push_back(std::move(offer));
  }
}

bool CrossPromoManager::IsVideoPreloaded() const {
  return !randomizedVideoOffers.empty() && randomizedVideoOffers.front()->IsFullyPreloaded();
}

// Drops offers of installed apps, then rescales the rest so that the heaviest weighs as much as
// the whole config. With configWeight 2, weights 10, 5 and 0 become 2, 1 and 0.
void CrossPromoManager::AddInnerConfig(const CrossPromoOffersConfig& config, double configWeight) {
  std::vector<CrossPromoOffer> candidates;
  for (const CrossPromoOffer& offer : config.ItemsList) {
    if (!isPackageInstalled || !isPackageInstalled(offer.packageName)) candidates.push_back(offer);
  }
  if (candidates.empty()) return;
  float maximum = 0;
  bool first = true;
  for (const CrossPromoOffer& offer : candidates) {
    const auto w = static_cast<float>(offer.Weight());
    // Taking the first weight unconditionally makes the maximum a real candidate's weight even
    // when all are negative.
    if (first || w > maximum) maximum = w;
    first = false;
  }
  for (CrossPromoOffer& offer : candidates) {
    // A maximum of zero would divide by zero, so the ratio is set to 0.
    float ratio = maximum == 0.0f ? 0.0f : static_cast<float>(offer.Weight()) / maximum;
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    offer.SetWeight(static_cast<double>(ratio * static_cast<float>(configWeight)));
    auto cached = std::make_shared<CrossPromoOfferCached>(offer);
    (offer.IsVideo() ? videoOffers : offers).push_back(std::move(cached));
  }
  // Both queues start a new cycle over everything collected so far, so offers already dealt out
  // can come up again early.
  if (!offers.empty()) Refill(randomizedOffers, offers);
  if (!videoOffers.empty()) Refill(randomizedVideoOffers, videoOffers);
}

OfferPtr CrossPromoManager::GetRandomOffer() {
  if (offers.empty()) return nullptr;
  if (randomizedOffers.empty()) Refill(randomizedOffers, offers);
  OfferPtr head = randomizedOffers.front();
  randomizedOffers.pop_front();
  return head;
}

OfferPtr CrossPromoManager::GetRandomPreloadedVideoOffer() {
  // An empty queue also gives null here; the refill is left to PreLoadingNextRandomVideoOffer.
  if (videoOffers.empty() || !IsVideoPreloaded()) return nullptr;
  OfferPtr head = randomizedVideoOffers.front();
  randomizedVideoOffers.pop_front();
  return head;
}

OfferPtr CrossPromoManager::GetOfferForContest(const std::string& packageName) {
  if (packageName == ownCrossPlatformPackage) return nullptr;
  auto it = packagePairs().find(packageName);
  if (it == packagePairs().end() || it->second.empty()) return nullptr;
  for (const OfferPtr& offer : offers) {
    const std::string& package = offer->PromoOffer.packageName;
    // Asked again because the app may have been installed since its config arrived.
    if (isPackageInstalled && isPackageInstalled(package)) continue;
    if (std::find(it->second.begin(), it->second.end(), package) != it->second.end()) return offer;
  }
  return nullptr;
}

namespace {

// One file of the head offer: marked in progress while the loader fetches it; a refused request (a
// blank address) counts as a file that could not be cached.
engine::Task<void> PreloadOne(ICrossPromoLoader* loader, OfferPtr offer,
                              CacheInfo CrossPromoOfferCached::*info, std::string url) {
  (offer.get()->*info).BeginPreloading();
  std::string path;
  if (loader != nullptr) {
    try {
      auto load = loader->PreLoadCrossResource(url);
      path = co_await std::move(load);
    } catch (const std::exception& e) {
      DebugLog::LogError(std::string("Failed to load video file: ") + e.what());
    }
  }
  (offer.get()->*info).EndPreloading(path);
}

}  // namespace

engine::Task<void> CrossPromoManager::PreLoadingNextRandomVideoOffer() {
  if (videoOffers.empty()) co_return;
  if (randomizedVideoOffers.empty()) Refill(randomizedVideoOffers, videoOffers);
  OfferPtr head = randomizedVideoOffers.front();
  // A ready head waits to be dealt, and a head still loading is not fetched twice.
  if (head->IsFullyPreloaded() || head->AnyInProgress()) co_return;
  engine::Ref<CrossPromoManager> self = this;
  ICrossPromoLoader* files = Loader();
  const CrossVideoSettings& video = head->PromoOffer.video;
  {
    auto step = PreloadOne(files, head, &CrossPromoOfferCached::Video, video.videoUrl);
    co_await std::move(step);
  }
  {
    auto step = PreloadOne(files, head, &CrossPromoOfferCached::VideoOverlay, video.overlayUrl);
    co_await std::move(step);
  }
  {
    auto step = PreloadOne(files, head, &CrossPromoOfferCached::Fullscreen, head->PromoOffer.fullscreenImg);
    co_await std::move(step);
  }
  CrossPromoManager* alive = self.Get();
  if (alive == nullptr || head->IsFullyPreloaded()) co_return;
  // A failed offer leaves this cycle and comes back with the next shuffle.
  auto& queue = alive->randomizedVideoOffers;
  // The queue may have been reshuffled or drawn from during the waits, so the head is removed only
  // if it is still in front.
  if (!queue.empty() && queue.front() == head) queue.pop_front();
}

}  // namespace game::CrossPromo

#pragma once
// The rate-us prompt: after the player has claimed progress rewards a few times (the 2nd claim, then
// every 5th after it) the game asks whether they like it, and on yes opens the store's review. A
// completed review ends all prompting for good.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/root/IRateUsManager.h"
#include "engine/async/Task.h"
#include "foundation/platform/Platform.h"

namespace game {

class GameDataManager;
class IPopUpManager;

/// The store's in-app review.
class IReviewService {
 public:
  virtual ~IReviewService() = default;
  /// Asks the store for a review flow; an error code when it cannot give one.
  virtual engine::Task<std::optional<int>> RequestReviewFlow() = 0;
  /// Runs the flow; an error code when it could not be launched.
  virtual engine::Task<std::optional<int>> LaunchReviewFlow() = 0;
};

/// The desktop's review: the game's store page, opened through the platform's address opener.
class StorePageReviewService final : public IReviewService {
 public:
  /// The opener is borrowed; `storePageUrl` must be a web or store address.
  StorePageReviewService(SafeUrlOpener& opener, std::string storePageUrl)
      : opener_(opener), storePageUrl_(std::move(storePageUrl)) {}
  engine::Task<std::optional<int>> RequestReviewFlow() override;
  engine::Task<std::optional<int>> LaunchReviewFlow() override;

 private:
  SafeUrlOpener& opener_;
  std::string storePageUrl_;
};

/// The store's review as the prompt uses it.
class NativeRateUs {
 public:
  /// The review service and the store kind of the build; set at start.
  static void Configure(IReviewService* service, PlatformEnum store) {
    service_ = service;
    store_ = store;
  }
  /// Not on the Amazon store, and only with a review service.
  static bool Available() { return service_ != nullptr && store_ != PlatformEnum::Amazon; }
  static engine::Task<bool> RequestReviewAsync() { return RequestAndroidReview(); }
  static engine::Task<bool> RequestAndroidReview();

 private:
  static inline IReviewService* service_ = nullptr;
  static inline PlatformEnum store_ = PlatformEnum::PlayMarket;
};

class RateUsManager final : public IRateUsManager {
 public:
  static constexpr int CLAIMS_TO_FIRST_SHOW = 2;
  static constexpr int CLAIMS_BETWEEN_SHOWS = 5;

  /// Both borrowed for the manager's life.
  /// Joins the bus while it lives.
  RateUsManager(IPopUpManager* popUpManager, GameDataManager& gameData);

  /// Counts a reward claim, then tries the prompt (not awaited).
  void Track(RateUsTrigger trigger) override;
  void IncrementCounter(RateUsTrigger trigger);
  bool HasReachedThreshold() const;
  engine::Task<void> TryShowRateUs();

  IPopUpManager* popUpManager;

 private:
  GameDataManager& gameData_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~RateUsManager() override;
  RateUsManager(const RateUsManager&) = delete;
  RateUsManager& operator=(const RateUsManager&) = delete;
};

}  // namespace game

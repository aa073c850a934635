#pragma once
// One run of the start-up downloads as the game makes it: the download manager over the web asset
// loader and the curl transport, a fresh device folder with an empty bundle cache, and the parts of
// the game the chain reports to (main menu, contest, dates, pets, category animations, sticker sets,
// notifications) stood in for by recorders on the bus. Frames are stepped as fast as they go; the
// game-time waits of the chain (retries, the pause before the notification pictures) pass in frames.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/loaders/DownloadManager.h"
#include "content/services/ContentServices.h"
#include "content/web/WebAssetContentWeb.h"
#include "engine/assets/BundleDownloadCache.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/testing/FrameDriver.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Clock.h"
#include "foundation/platform/Platform.h"
#include "menu/IMainMenuController.h"
#include "tests/content/CatalogueDoubles.h"

namespace game::e2e {

/// The downloads as the content loaders ask for them, in order.
class RecordingContentWeb final : public IContentWeb {
 public:
  explicit RecordingContentWeb(IContentWeb& inner) : inner_(inner) {}
  engine::Task<ContentWebResult> Get(ContentWebRequest request) override;
  const std::vector<std::string>& Urls() const { return urls_; }

 private:
  IContentWeb& inner_;
  std::vector<std::string> urls_;
};

/// Everything the chain told the rest of the game.
struct ChainReports : IMainMenuController, IContestManager, IDailyChallengeManager, PetsManagerDouble,
                      CategoryAnimationManagerDouble, IStickersDollSetsManager, INotificationsContentListener {
  const std::vector<std::string>& dollsOnStart() const override { return startDolls; }
  void SetMode(MenuMode) override {}
  engine::Task<void> ReplaceCreatedDoll(std::string name) override;
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string name) override;
  engine::Task<void> AddDoll(std::string) override { co_return; }
  void AddLoadingPlaceholderDoll(const std::string& name) override { menu.push_back("placeholder " + name); }
  void ShowLoading() override {}
  void HideLoading() override {}

  bool enableContest() const override { return true; }
  void SetContestConfig(const ContestConfig& config) override { contestRewards = config.contestRewards.size(); }
  bool isEnabled() const override { return true; }
  engine::Task<void> Init(const DailyChallengesResources& resources) override;
  void OnPetsListLoaded(const std::vector<std::string>& names) override { petsListed = names; }
  engine::Task<void> OnPetLoad(std::string name) override;
  engine::Task<void> OnCategoryAnimationLoaded(std::string name) override {
    animations.push_back(name);
    co_return;
  }
  void OnCategoryAnimationsListLoaded(const std::vector<std::string>& names) override { animationsListed = names; }
  void OnStickerDollSetPreloaded(const DollSetInfo& info) override { dollSets.push_back(info.dollName); }
  void OnDownloadNotificationConfig(const NotificationsConfig& config) override {
    notifications = config.scheduledNotification.size();
  }
  void OnDownloadImages() override { notificationImagesDone = true; }

  std::vector<std::string> startDolls;
  std::vector<std::string> menu;
  size_t contestRewards = 0;
  size_t dates = 0;
  std::vector<std::string> petsListed, petsLoaded, animations, animationsListed, dollSets;
  size_t notifications = 0;
  bool notificationImagesDone = false;
};

class ProgressRecorder final : public IGroupProgress {
 public:
  void AddGroup(const std::string& name, float) override { groups.push_back(name); }
  void SetSubgroupCount(const std::string& name, int count) override { counts[name] = count; }
  void ReportGroupProgress(const std::string&, float) override {}
  void IncrementCompletedSubGroupProgress(const std::string& name) override { ++completed[name]; }
  std::vector<std::string> groups;
  std::map<std::string, int> counts, completed;
};

class StartupChainHarness {
 public:
  /// `deviceRoot` is emptied and becomes the device's data folder; the built-in bundles are read from
  /// `streamingDir`. The addresses are the main config's and the bundle base.
  StartupChainHarness(const std::string& deviceRoot, const std::string& streamingDir, std::string mainConfigUrl,
                      std::string bundleBaseUrl);
  ~StartupChainHarness();
  StartupChainHarness(const StartupChainHarness&) = delete;
  StartupChainHarness& operator=(const StartupChainHarness&) = delete;

  /// Runs the whole chain; false when it did not end within `limit` of wall time.
  bool Run(std::chrono::milliseconds limit);
  /// The chain's end state; rethrows the error that ended it.
  void Rethrow() const;

  DownloadManager& Manager() { return *manager_; }
  ChainReports& Reports() { return reports_; }
  ProgressRecorder& Progress() { return progress_; }
  const std::vector<std::string>& Urls() const { return recording_.Urls(); }
  engine::BundleDownloadCache& Cache() { return *cache_; }
  engine::testing::FrameDriver& Driver() { return driver_; }

 private:
  engine::testing::FrameDriver driver_;
  engine::CurlTransport transport_;
  engine::ManualClock clock_;
  std::unique_ptr<Platform> platform_;
  engine::ComponentRegistry components_;
  std::unique_ptr<engine::BundleDownloadCache> cache_;
  WebAssetContentWeb web_;
  RecordingContentWeb recording_{web_};
  ChainReports reports_;
  ProgressRecorder progress_;
  std::unique_ptr<DownloadManager> manager_;
  std::optional<engine::Task<void>> chain_;
};

}  // namespace game::e2e

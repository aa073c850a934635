#pragma once
// The owner of every config and content loader, and the start-up download chain: the main config, the
// named configs side by side, then one after the other the main-menu dolls, the dates, the pets, the
// category animations, the doll sets, a pause of a second and the notification pictures. The game waits
// only for the configs (IsInitialDownload); the content comes in while the main menu is in use.
// One per scene; other parts reach the loaders through the static getters.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/configs/ConfigLocator.h"
#include "content/configs/MainConfigLoader.h"
#include "content/configs/NamedConfigLoaders.h"
#include "content/configs/NotificationLoader.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DailyChallengeAssetLoader.h"
#include "content/loaders/DefaultAssetLoader.h"
#include "content/loaders/DollAssetsLoader.h"
#include "content/loaders/DollImagePreviewLoader.h"
#include "content/loaders/DollSetAssetLoader.h"
#include "content/services/ServerPathStorage.h"

namespace game {

class IContestManager;
class IDailyChallengeManager;

struct DownloadManagerSettings {
  ServerPathStorage paths;
  /// The store's platform (addresses per store, local time); borrowed, required.
  const Platform* platform = nullptr;
  /// The start-up progress bar; borrowed, required.
  IGroupProgress* progress = nullptr;
  /// Shows or hides the progress bar's view; may be empty.
  std::function<void(bool)> setProgressViewActive;
  /// Makes the cross-promotion loader of the platform services; empty: no cross-promotion.
  std::function<std::unique_ptr<ICrossPromoLoader>()> makeCrossPromoLoader;
};

class DownloadManager {
 public:
  static constexpr const char* DollListLoaderName = "dollsList";
  static constexpr const char* AdditionalItems = "additionalItems";
  static constexpr const char* CrossPromoLoaderName = "crossPromo";
  static constexpr const char* NotificationConfigName = "notificationConfig";
  static constexpr const char* DailyChallengeConfig = "dailyChallengeConfig";
  static constexpr const char* LocalizationOverrideName = "localizationOverride";
  static constexpr const char* StickerDollSetConfigName = "stickerDollSetConfig";
  static constexpr const char* ContestConfig = "contestConfig";
  static constexpr const char* DollGroupName = "DollAssetsLoader";

  /// The one instance of the scene; a second one while the first lives is a logic error.
  explicit DownloadManager(DownloadManagerSettings settings);
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  /// The whole chain; an error raised inside a step ends it there (and reaches the awaiting caller).
  engine::Task<void> RunStartupDownloads();
  /// RunStartupDownloads left to run, its error (if any) written to the log.
  void StartStartupDownloads();

  // --- the instance's loaders (none before the chain has made them) ---
  static IDollAssetLoader* DollLoader();
  static game::DefaultAssetLoader* DefaultAssetLoader();
  static AdditionalItemsAssetLoader* AdditionalItemsLoader();
  static game::DollImagePreviewLoader* DollImagePreviewLoader();
  static ICrossPromoLoader* CrossPromoLoader();
  static game::DollSetAssetLoader* DollSetAssetLoader();
  static game::DailyChallengeAssetLoader* DatingChallengeLoader();
  static const std::optional<game::MainGameConfig>* MainGameConfig();
  static bool MainConfigLoaded();
  static bool IsInitialDownload();
  /// The dolls the main menu shows: its start dolls, then each doll whose pre-download succeeded.
  static const std::vector<std::string>& ReadyDollsNames() { return readyDollsNames_; }
  static void ResetForTests() { readyDollsNames_.clear(); }

  engine::Task<DailyChallengeAssetLoader::InfoPtr> LoadDatingChallengePreview(std::string datingId);
  void UnLoadDatingChallengePreview(const std::string& datingId);

  void OnDownloadError();
  void OnSuccessDownload();

  engine::Task<void> LoadConfigs(bool enableContest);
  engine::Task<void> LoadMainConfig();
  engine::Task<void> SpawnAndDownloadMissingDollsToMainMenu();
  engine::Task<void> CheckDailyChallengesToDownload();

  // The loaders themselves (tests and the game root).
  DollListLoader* DollList() const { return dollListLoader_.get(); }
  AdditionalItemsListLoader* AdditionalItemsList() const { return additionalItemsListLoader_.get(); }
  DailyChallengeListLoader* DailyChallengeList() const { return dailyChallengeListLoader_.get(); }
  DollSetConfigLoader* DollSetConfig() const { return stickerDollSetConfigLoader_.get(); }
  NotificationLoader* Notifications() const { return notificationConfigLoader_.get(); }
  ContestConfigLoader* ContestConfigs() const { return contestConfigLoader_.get(); }

 private:
  void MakeLoaders(bool enableContest);
  engine::Task<void> LoadNamed(std::string name, ITextLoader* loader);

  static inline DownloadManager* instance_ = nullptr;
  static inline std::vector<std::string> readyDollsNames_;

  DownloadManagerSettings settings_;
  bool isInitialDownload_ = false;
  std::unique_ptr<MainConfigLoader> mainConfigLoader_;
  std::unique_ptr<ConfigLocator> locator_;
  std::unique_ptr<game::DefaultAssetLoader> defaultAssetLoader_;
  std::unique_ptr<NotificationLoader> notificationConfigLoader_;
  std::unique_ptr<ICrossPromoLoader> crossPromoLoader_;
  std::unique_ptr<DollListLoader> dollListLoader_;
  std::unique_ptr<DollAssetsLoader> dollLoader_;
  std::unique_ptr<AdditionalItemsListLoader> additionalItemsListLoader_;
  std::unique_ptr<ContestConfigLoader> contestConfigLoader_;
  std::unique_ptr<DailyChallengeListLoader> dailyChallengeListLoader_;
  std::unique_ptr<DailyChallengeAssetLoader> dailyChallengeAssetLoader_;
  std::unique_ptr<LocalizationOverrideLoader> localizationOverrideLoader_;
  std::unique_ptr<DollSetConfigLoader> stickerDollSetConfigLoader_;
  std::unique_ptr<game::DollSetAssetLoader> dollSetAssetLoader_;
  std::unique_ptr<AdditionalItemsAssetLoader> additionalItemsAssetLoader_;
  std::unique_ptr<game::DollImagePreviewLoader> dollImagePreviewLoader_;
  /// Lets a chain that outlives its manager stop at its next step.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game

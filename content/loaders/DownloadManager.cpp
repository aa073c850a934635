/*
 * Builds the content loaders and runs the start-up download chain: configs first, then dolls,
 * dates, pets, category animations, sticker sets and notification images. The main config has to
 * arrive before the other configs are asked for, and the addresses are filled in before dolls are
 * fetched. One manager at a time registers itself in instance_, through which the static accessors
 * reach its loaders. A shared alive flag lets the running chain notice that the manager has been
 * destroyed.
 */
#include "content/loaders/DownloadManager.h"

#include "content/services/ContentServices.h"
#include "engine/async/FrameWait.h"
#include "engine/async/WhenAll.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/popups/PopUp.h"
#include "menu/IMainMenuController.h"

namespace game {

DownloadManager::DownloadManager(DownloadManagerSettings settings) : settings_(std::move(settings)) {
  // The checks come before instance_ is set, so a constructor that throws leaves the static
  // pointer as it was. No destructor runs for such an object either, and the first manager stays
  // registered.
  if (instance_ != nullptr) throw std::logic_error("a second download manager while the first one lives");
  if (settings_.platform == nullptr || settings_.progress == nullptr) {
    throw std::invalid_argument("the download manager needs the platform and the progress bar");
  }
  instance_ = this;
}

DownloadManager::~DownloadManager() {
  *alive_ = false;
  if (instance_ == this) instance_ = nullptr;
}

// This and the accessors below return null both without a manager and before MakeLoaders has run,
// so callers must check. The pointers are borrowed and belong to the manager.
IDollAssetLoader* DownloadManager::DollLoader() { return instance_ ? instance_->dollLoader_.get() : nullptr; }
DefaultAssetLoader* DownloadManager::DefaultAssetLoader() {
  return instance_ ? instance_->defaultAssetLoader_.get() : nullptr;
}
AdditionalItemsAssetLoader* DownloadManager::AdditionalItemsLoader() {
  return instance_ ? instance_->additionalItemsAssetLoader_.get() : nullptr;
}
DollImagePreviewLoader* DownloadManager::DollImagePreviewLoader() {
  return instance_ ? instance_->dollImagePreviewLoader_.get() : nullptr;
}
ICrossPromoLoader* DownloadManager::CrossPromoLoader() {
  return instance_ ? instance_->crossPromoLoader_.get() : nullptr;
}
DollSetAssetLoader* DownloadManager::DollSetAssetLoader() {
  return instance_ ? instance_->dollSetAssetLoader_.get() : nullptr;
}
DailyChallengeAssetLoader* DownloadManager::DatingChallengeLoader() {
  return instance_ ? instance_->dailyChallengeAssetLoader_.get() : nullptr;
}
// There are two levels of absence: a null pointer means there is no manager or no config loader
// yet, while an empty optional behind the pointer comes from the loader itself.
const std::optional<MainGameConfig>* DownloadManager::MainGameConfig() {
  if (instance_ == nullptr || !instance_->mainConfigLoader_) return nullptr;
  return &instance_->mainConfigLoader_->MainConfig();
}
bool DownloadManager::MainConfigLoaded() {
  return instance_ != nullptr && instance_->mainConfigLoader_ && instance_->mainConfigLoader_->IsSuccessDownload();
}
// Turns true at the end of LoadConfigs, once the awaited configs are through, and not at the end
// of the whole chain.
bool DownloadManager::IsInitialDownload() { return instance_ != nullptr && instance_->isInitialDownload_; }

engine::Task<DailyChallengeAssetLoader::InfoPtr> DownloadManager::LoadDatingChallengePreview(std::string datingId) {
  // Asking for a date too early is an error the caller sees, whereas unloading one before the
  // loaders exist does nothing.
  if (!dailyChallengeAssetLoader_) throw std::logic_error("dates asked for before the download chain started");
  auto info = co_await dailyChallengeAssetLoader_->LoadDatingChallengePreview(std::move(datingId));
  co_return info;
}

void DownloadManager::UnLoadDatingChallengePreview(const std::string& datingId) {
  if (dailyChallengeAssetLoader_) dailyChallengeAssetLoader_->UnLoadDatingChallengePreview(datingId);
}

void DownloadManager::OnDownloadError() {
  engine::PlatformLog::Info("fail con");
  // The config loaders made in MakeLoaders share this pop-up: an error report from one opens it
  // and a success report closes it.
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* manager) { manager->OnCallPopUp(PopUpName::FailConnection); });
}

void DownloadManager::OnSuccessDownload() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* manager) { manager->OnClosePopUp(PopUpName::FailConnection); });
}

// Creation order matters: the locator and the asset loaders take references to config loaders, so
// each config loader is made before the object that reads it.
void DownloadManager::MakeLoaders(bool enableContest) {
  auto onError = [this] { OnDownloadError(); };
  auto onSuccess = [this] { OnSuccessDownload(); };
  const std::string& base = settings_.paths.AssetBundleURL;
  IGroupProgress& progress = *settings_.progress;
  // The game:: prefix is needed because the static accessor of the same name hides the type inside
  // this class. The same holds for the other prefixed types below.
  dollImagePreviewLoader_ = std::make_unique<game::DollImagePreviewLoader>();
  mainConfigLoader_ = std::make_unique<MainConfigLoader>(onError, onSuccess);
  locator_ = std::make_unique<ConfigLocator>(*mainConfigLoader_, *settings_.platform);
  // The cross-promo loader is optional: without a factory the pointer stays null, and LoadConfigs
  // tests it before use.
  if (settings_.makeCrossPromoLoader) crossPromoLoader_ = settings_.makeCrossPromoLoader();
  notificationConfigLoader_ = std::make_unique<NotificationLoader>(onError, onSuccess);
  localizationOverrideLoader_ = std::make_unique<LocalizationOverrideLoader>(onError, onSuccess);
  defaultAssetLoader_ = std::make_unique<game::DefaultAssetLoader>();
  dollListLoader_ = std::make_unique<DollListLoader>(onError, onSuccess, settings_.platform);
  dollLoader_ = std::make_unique<DollAssetsLoader>(*dollListLoader_, base);
  // The dolls' group is added here because DollAssetsLoader is not given the progress object;
  // SpawnAndDownloadMissingDollsToMainMenu reports to it.
  progress.AddGroup(DollGroupName, 30);
  additionalItemsListLoader_ = std::make_unique<AdditionalItemsListLoader>(onError, onSuccess);
  additionalItemsAssetLoader_ = std::make_unique<AdditionalItemsAssetLoader>(*additionalItemsListLoader_, progress, base);
  dailyChallengeListLoader_ = std::make_unique<DailyChallengeListLoader>(onError, onSuccess, settings_.platform);
  dailyChallengeAssetLoader_ = std::make_unique<DailyChallengeAssetLoader>(*dailyChallengeListLoader_, progress, base);
  stickerDollSetConfigLoader_ = std::make_unique<DollSetConfigLoader>(onError, onSuccess);
  dollSetAssetLoader_ = std::make_unique<game::DollSetAssetLoader>(*stickerDollSetConfigLoader_, progress, base);
  if (enableContest) contestConfigLoader_ = std::make_unique<ContestConfigLoader>(onError, onSuccess);
}

engine::Task<void> DownloadManager::LoadMainConfig() {
  // Load is not awaited; the end is noticed by polling IsSuccessDownload. There is no time limit
  // here, so the chain stays at this point until the loader reports success.
  mainConfigLoader_->Load(settings_.paths.MainConfigURL, ContentCaching::NewerFirst);
  MainConfigLoader* loader = mainConfigLoader_.get();
  std::function<bool()> loaded = [loader] { return loader->IsSuccessDownload(); };
  co_await engine::WaitUntil(loaded);
}

engine::Task<void> DownloadManager::LoadNamed(std::string name, ITextLoader* loader) {
  co_await locator_->LoadExternalConfigOrTakeAsPartMainConfig(std::move(name), loader);
}

engine::Task<void> DownloadManager::LoadConfigs(bool enableContest) {
  // Comes first because the locator that serves the other configs is built on the main config
  // loader.
  co_await LoadMainConfig();
  std::vector<engine::Task<void>> loads;
  loads.push_back(LoadNamed(DollListLoaderName, dollListLoader_.get()));
  loads.push_back(LoadNamed(AdditionalItems, additionalItemsListLoader_.get()));
  // Not part of the awaited group, so a slow cross-promo does not hold up the start.
  if (crossPromoLoader_) locator_->LoadText(CrossPromoLoaderName, crossPromoLoader_.get()).Forget();
  loads.push_back(LoadNamed(NotificationConfigName, notificationConfigLoader_.get()));
  loads.push_back(LoadNamed(DailyChallengeConfig, dailyChallengeListLoader_.get()));
  loads.push_back(LoadNamed(LocalizationOverrideName, localizationOverrideLoader_.get()));
  loads.push_back(LoadNamed(StickerDollSetConfigName, stickerDollSetConfigLoader_.get()));
  // The loads collected above are awaited as one group, so the asset steps start only after the
  // whole group is done.
  co_await engine::WhenAll(std::move(loads));
  if (enableContest && contestConfigLoader_) co_await LoadNamed(ContestConfig, contestConfigLoader_.get());
  isInitialDownload_ = true;
}

engine::Task<void> DownloadManager::CheckDailyChallengesToDownload() {
  IDailyChallengeManager* dating = EventBus::GetSubscribers<IDailyChallengeManager>().FirstOrDefault();
  if (dating == nullptr || !dating->isEnabled()) co_return;
  const auto& resources = dailyChallengeListLoader_->DailyChallengesResources();
  // The manager is initialised even when no list arrived; it then gets default-made resources.
  co_await dating->Init(resources.value_or(DailyChallengesResources()));
}

engine::Task<void> DownloadManager::SpawnAndDownloadMissingDollsToMainMenu() {
  std::vector<IMainMenuController*> menus = EventBus::GetSubscribers<IMainMenuController>().ToList();
  // Start dolls and placeholders belong to one menu, so two subscribers are an error, not a
  // choice. No menu at all is accepted and leaves only the downloads.
  if (menus.size() > 1) throw std::logic_error("more than one main menu on the bus");
  IMainMenuController* menu = menus.empty() ? nullptr : menus.front();
  if (menu == nullptr) DebugLog::LogWarning("no main menu on the bus: the dolls are only pre-downloaded");
  const std::vector<std::string> startDolls = menu != nullptr ? menu->dollsOnStart() : std::vector<std::string>{};
  // Dolls the menu starts with count as ready before any download.
  readyDollsNames_.insert(readyDollsNames_.end(), startDolls.begin(), startDolls.end());
  auto isStartDoll = [&startDolls](const std::string& name) {
    return std::find(startDolls.begin(), startDolls.end(), name) != startDolls.end();
  };

  // A copy, because the loops below suspend many times while the loader owns the original. It
  // carries the addresses only if FillDollUrls has run before.
  const std::vector<DollResources> dolls =
      dollListLoader_->DollsResources() ? dollListLoader_->DollsResources()->dolls : std::vector<DollResources>{};
  // Placeholders for the whole list are added before the first download, so each later replacement
  // finds its own. With start doll A and list A, B, only B gets one.
  for (const DollResources& doll : dolls) {
    if (isStartDoll(doll.dollName)) {
      DebugLog::Log("skip placeholder doll: " + doll.dollName);
    } else if (menu != nullptr) {
      menu->AddLoadingPlaceholderDoll(doll.dollName);
    }
  }
  settings_.progress->SetSubgroupCount(DollGroupName, static_cast<int>(dolls.size()));

  for (const DollResources& doll : dolls) {
    bool downloaded = false;
    try {
      // Waits for one doll, retries included, before the next begins, so dolls become ready in
      // list order.
      downloaded = co_await dollLoader_->PreDownloadDollAndAdditionalItemsFromServer(
          doll, additionalItemsListLoader_->AdditionalItemsConfig());
    } catch (const std::exception& e) {
      // One doll's bad entry costs that doll only.
      engine::PlatformLog::Error("doll '" + doll.dollName + "': " + e.what());
      downloaded = false;
    }
    if (downloaded) {
      // Start dolls are already in the list, so the check keeps them from being entered twice:
      // start doll A and downloads A, B give A, B.
      if (std::find(readyDollsNames_.begin(), readyDollsNames_.end(), doll.dollName) == readyDollsNames_.end()) {
        readyDollsNames_.push_back(doll.dollName);
      }
      if (menu != nullptr) {
        // A doll that cannot be placed in the carousel costs that doll only; the others still come.
        try {
          // A start doll already stands in the menu and is exchanged for the downloaded one, while
          // the others take the place of their placeholder.
          if (isStartDoll(doll.dollName)) {
            co_await menu->ReplaceCreatedDoll(doll.dollName);
          } else {
            co_await menu->ReplaceLoadingPlaceholderToDoll(doll.dollName);
          }
        } catch (const std::exception& e) {
          engine::PlatformLog::Error("doll '" + doll.dollName + "' could not be placed in the main menu: " + e.what());
        }
      }
      // Counts the download, so it also advances when placing the doll in the menu has failed.
      settings_.progress->IncrementCompletedSubGroupProgress(DollGroupName);
    } else {
      DebugLog::LogWarning("predownlaoding fail for " + doll.dollName);
    }
    co_await engine::NextFrame();
  }
}

engine::Task<void> DownloadManager::RunStartupDownloads() {
  // The local copy keeps the flag readable after the manager is gone; reading the member alive_
  // then would touch a destroyed object.
  std::shared_ptr<bool> alive = alive_;
  if (settings_.setProgressViewActive) settings_.setProgressViewActive(false);
  IContestManager* contest = EventBus::GetSubscribers<IContestManager>().FirstOrDefault();
  // Decided once for the whole run: the same value controls whether the contest config loader is
  // made, whether its config is loaded and whether pets are fetched.
  const bool enableContest = contest != nullptr && contest->enableContest();
  MakeLoaders(enableContest);
  co_await LoadConfigs(enableContest);
  // The manager may have been destroyed during the wait, so the flag is tested before its members
  // are used again.
  if (!*alive) co_return;
  additionalItemsAssetLoader_->FillUrls();
  // Has to come before the doll step, which copies the list and leaves out bundles without an
  // address.
  dollLoader_->FillDollUrls();
  co_await SpawnAndDownloadMissingDollsToMainMenu();
  if (!*alive) co_return;
  IDailyChallengeManager* dating = EventBus::GetSubscribers<IDailyChallengeManager>().FirstOrDefault();
  // The dates' bundles are fetched before CheckDailyChallengesToDownload passes the list to the
  // manager. Both steps apply only while that manager is enabled.
  if (dating != nullptr && dating->isEnabled()) co_await dailyChallengeAssetLoader_->DownloadMissingDatesFromServer();
  co_await CheckDailyChallengesToDownload();
  if (enableContest) co_await additionalItemsAssetLoader_->DownloadMissingPetsFromServer();
  co_await additionalItemsAssetLoader_->DownloadMissingCategoryAnimationFromServer();
  co_await dollSetAssetLoader_->DownloadMissingDollSetsFromServer();
  if (!*alive) co_return;
  co_await engine::Delay(1.0);
  if (!*alive) co_return;
  co_await notificationConfigLoader_->LoadNotificationImages();
  if (settings_.setProgressViewActive) settings_.setProgressViewActive(false);
}

void DownloadManager::StartStartupDownloads() {
  // The manager is passed as a parameter because a coroutine copies its parameters into its frame.
  // A captured this would sit in the temporary lambda object, which is gone once the first wait
  // returns control.
  [](DownloadManager* self) -> engine::Task<void> {
    try {
      co_await self->RunStartupDownloads();
    } catch (const std::exception& e) {
      // Nobody awaits the forgotten task, so an error is logged here. It ends the chain, and the
      // steps after it do not run.
      engine::PlatformLog::Exception(std::string("start-up downloads stopped: ") + e.what());
    }
  }(this).Forget();
}

}  // namespace game

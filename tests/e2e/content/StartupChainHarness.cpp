/*
 * Wires the download manager to the web asset loader, the curl transport and an empty device
 * folder, then drives the start-up chain frame by frame. Requests from the bundle loader and the
 * text loader pass through one recording wrapper, while the chain's reports arrive over the event
 * bus. Much of this wiring is static state shared by the process, so the constructor resets it
 * before configuring it and the destructor detaches it; two harnesses must not be alive at once.
 */
#include "tests/e2e/content/StartupChainHarness.h"
#include "care/CareComponents.h"

#include <filesystem>

#include "content/bundles/AssetLoaderHelper.h"
#include "content/configs/AbstractTextLoader.h"
#include "engine/assets/EngineComponents.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"
#include "menu/DollInMainMenu.h"
#include "menu/PointerClickHandler.h"
#include "net/WebAssetLoader.h"

namespace game::e2e {

engine::Task<ContentWebResult> RecordingContentWeb::Get(ContentWebRequest request) {
  // Noted before the request is moved away and before the download is awaited, so failed and
  // repeated downloads are listed too.
  urls_.push_back(request.url);
  ContentWebResult result = co_await inner_.Get(std::move(request));
  co_return result;
}

engine::Task<void> ChainReports::ReplaceCreatedDoll(std::string name) {
  menu.push_back("replace start " + name);
  co_return;
}

engine::Task<void> ChainReports::ReplaceLoadingPlaceholderToDoll(std::string name) {
  menu.push_back("replace placeholder " + name);
  co_return;
}

engine::Task<void> ChainReports::Init(const DailyChallengesResources& resources) {
  dates = resources.datingChallenges.size();
  co_return;
}

engine::Task<void> ChainReports::OnPetLoad(std::string name) {
  petsLoaded.push_back(std::move(name));
  co_return;
}

StartupChainHarness::StartupChainHarness(const std::string& deviceRoot, const std::string& streamingDir,
                                         std::string mainConfigUrl, std::string bundleBaseUrl) {
  std::filesystem::remove_all(deviceRoot);
  std::filesystem::create_directories(deviceRoot);
  EventBus::ResetForTests();
  DownloadManager::ResetForTests();
  DebugLog::SetEnable(true);
  LocalPathStorage::Init(engine::AppPaths::FromDataRoot(deviceRoot, streamingDir), PlatformEnum::PlayMarket,
                         bundleBaseUrl);
  // Transfers are pumped from the frame update, so they depend on Run stepping the driver.
  driver_.GetHooks().update = [this] { transport_.Pump(); };
  WebAssetLoader::ResetForTests();
  WebAssetLoader::Configure({&transport_, deviceRoot + "/tmp"});
  // The same component types the game registers: the main-menu doll templates carry the game's two.
  engine::RegisterEngineComponents(components_);
  components_.Register<DollInMainMenu>("DollInMainMenu");
  components_.Register<PointerClickHandlerWithDoll>("PointerClickHandlerWithDoll");
  RegisterCareComponents(components_);
  cache_ = std::make_unique<engine::BundleDownloadCache>(deviceRoot + "/bundles");
  AssetLoaderHelper::ResetForTests();
  AssetLoaderSettings loaderSettings;
  loaderSettings.web = &recording_;
  loaderSettings.downloadCache = cache_.get();
  loaderSettings.assetContext = {nullptr, &components_, nullptr};
  AssetLoaderHelper::Configure(loaderSettings);
  AbstractTextLoader::SetWeb(&recording_);

  PlatformServices services;
  services.clock = &clock_;
  platform_ = MakePlatform(PlatformEnum::PlayMarket, services);
  EventBus::Subscribe(static_cast<IGlobalSubscriber*>(&reports_));

  DownloadManagerSettings settings;
  settings.paths.MainConfigURL = std::move(mainConfigUrl);
  // Moved only now, since LocalPathStorage::Init above still needed the value.
  settings.paths.AssetBundleURL = std::move(bundleBaseUrl);
  settings.platform = platform_.get();
  settings.progress = &progress_;
  manager_ = std::make_unique<DownloadManager>(settings);
}

StartupChainHarness::~StartupChainHarness() {
  // The chain was started by the manager, so it goes first. The static loaders are then cut off
  // from the recorder, cache and transport before those members are destroyed.
  chain_.reset();
  manager_.reset();
  AbstractTextLoader::SetWeb(nullptr);
  AssetLoaderHelper::ResetForTests();
  AssetLoaderHelper::Configure({});
  WebAssetLoader::ResetForTests();
  WebAssetLoader::Configure({});
  EventBus::ResetForTests();
  DownloadManager::ResetForTests();
}

// The limit is checked between frames, so one long step can run past it. A chain that ended with
// an error also counts as completed; Rethrow brings that error out.
bool StartupChainHarness::Run(std::chrono::milliseconds limit) {
  chain_.emplace(manager_->RunStartupDownloads());
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!chain_->IsCompleted() && std::chrono::steady_clock::now() < end) driver_.Step();
  return chain_->IsCompleted();
}

void StartupChainHarness::Rethrow() const {
  // Does nothing before Run or after a run that timed out, so a quiet return alone does not prove
  // that the chain finished.
  if (chain_ && chain_->IsCompleted()) chain_->GetResult();
}

}  // namespace game::e2e

/*
 * Carries the root's start-up calls to scene objects that may not be ready yet or may already be
 * gone. Doll requests wait until the download manager has a loader and then pass through to it.
 * Menu calls arrive over the event bus and reach the controller, or are dropped with a warning
 * once it is destroyed. The downloads component answers on the bus while it is enabled and starts
 * the chain from Start.
 */
#include "scene/StartupAdapters.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "menu/DollInMainMenu.h"
#include "menu/MainMenuController.h"

namespace game {
namespace {

// Null means either no loader yet or one of another type. The waiting function below first waits
// for a loader to exist, so a null after that can only be a wrong type.
IMainMenuDollLoader* ContentDollLoader() { return dynamic_cast<IMainMenuDollLoader*>(DownloadManager::DollLoader()); }

// The root builds the menu while it wakes, a frame before the download chain makes its loaders.
engine::Task<IMainMenuDollLoader*> WaitForContentDollLoader(engine::CancellationToken token) {
  std::function<bool()> made = [] { return DownloadManager::DollLoader() != nullptr; };
  co_await engine::WaitUntil(made, token);
  IMainMenuDollLoader* loader = ContentDollLoader();
  if (loader == nullptr) throw std::logic_error("the content's doll loader does not load main-menu dolls");
  co_return loader;
}

}  // namespace

engine::Task<engine::Ref<DollInMainMenu>> DownloadedDollLoader::SpawnDollToMainMenu(std::string name,
                                                                                   engine::Transform* parent) {
  // This call takes no token from its caller, so the wait runs on a fresh one that nobody can
  // cancel.
  IMainMenuDollLoader* loader = co_await WaitForContentDollLoader(engine::CancellationToken());
  auto doll = co_await loader->SpawnDollToMainMenu(std::move(name), parent);
  co_return doll;
}

engine::Task<std::vector<engine::Ref<DollInMainMenu>>> DownloadedDollLoader::SpawnLocalDollsInMainMenu(
    std::vector<std::string> names, engine::Transform* parent, engine::CancellationToken token) {
  // An empty request finishes at once instead of waiting for a download chain it does not need.
  if (names.empty()) co_return std::vector<engine::Ref<DollInMainMenu>>{};
  IMainMenuDollLoader* loader = co_await WaitForContentDollLoader(token);
  auto dolls = co_await loader->SpawnLocalDollsInMainMenu(std::move(names), parent, token);
  co_return dolls;
}

MainMenuStartupAdapter::MainMenuStartupAdapter(MainMenuController& menu, MainMenuServices services)
    : menu_(&menu), services_(services) {
  // Subscribed as the interface; the destructor uses the same cast so that both calls name the
  // same subscriber.
  EventBus::Subscribe(static_cast<IMainMenuStartup*>(this));
}

MainMenuStartupAdapter::~MainMenuStartupAdapter() { EventBus::Unsubscribe(static_cast<IMainMenuStartup*>(this)); }

MainMenuController* MainMenuStartupAdapter::Menu() const {
  MainMenuController* menu = menu_.Get();
  if (menu == nullptr) engine::PlatformLog::Warning("scene: the main menu is gone; the root's call is dropped");
  return menu;
}

void MainMenuStartupAdapter::ApplyStartLayout() {
  // The menu's layout is set for the one screen ratio the scene is built for; there is no per-ratio
  // table to choose from yet.
}

void MainMenuStartupAdapter::InitializeComponents() {
  if (MainMenuController* menu = Menu()) {
    // The services go in first, because the menu uses them while it builds its components.
    menu->SetServices(services_);
    menu->InitializeComponents();
  }
}

void MainMenuStartupAdapter::Init() {
  if (MainMenuController* menu = Menu()) menu->Init();
}

void MainMenuStartupAdapter::ShowLoading() {
  if (MainMenuController* menu = Menu()) menu->ShowLoading();
}

void MainMenuStartupAdapter::HideLoading() {
  if (MainMenuController* menu = Menu()) menu->HideLoading();
}

StartupDownloadsComponent::~StartupDownloadsComponent() {
  // Covers destruction while still enabled, so the bus is not left with a dead subscriber.
  if (subscribed_) EventBus::Unsubscribe(static_cast<IStartupDownloads*>(this));
}

void StartupDownloadsComponent::OnEnable() {
  // The flag keeps each subscription paired with one removal, even if enabling is repeated.
  if (subscribed_) return;
  EventBus::Subscribe(static_cast<IStartupDownloads*>(this));
  subscribed_ = true;
}

void StartupDownloadsComponent::OnDisable() {
  if (!subscribed_) return;
  EventBus::Unsubscribe(static_cast<IStartupDownloads*>(this));
  subscribed_ = false;
}

void StartupDownloadsComponent::Start() {
  if (startsChain_) manager_->StartStartupDownloads();
}

}  // namespace game

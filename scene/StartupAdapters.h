#pragma once
// What the application root calls while it starts, answered by the parts placed in the scene: the main
// menu (through its controller), the start-up downloads (through the download manager, which this object
// also sets going when the scene starts) and the menu's doll loader (the download manager's, made once
// its chain has begun).

#include <memory>

#include "app/root/StartupServices.h"
#include "content/loaders/DownloadManager.h"
#include "engine/core/Object.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/MainMenuServices.h"

namespace game {

class MainMenuController;

/// The menu's doll loader, looked up at each call: the download manager makes its loader when its
/// chain begins, after the menu was handed its services.
class DownloadedDollLoader final : public IMainMenuDollLoader {
 public:
  engine::Task<engine::Ref<DollInMainMenu>> SpawnDollToMainMenu(std::string name, engine::Transform* parent) override;
  engine::Task<std::vector<engine::Ref<DollInMainMenu>>> SpawnLocalDollsInMainMenu(
      std::vector<std::string> names, engine::Transform* parent, engine::CancellationToken token) override;
};

/// The root's main-menu calls, forwarded to the controller in the scene.
class MainMenuStartupAdapter final : public IMainMenuStartup {
 public:
  /// `services` are handed to the menu before it builds its components (borrowed pointers inside).
  MainMenuStartupAdapter(MainMenuController& menu, MainMenuServices services);
  ~MainMenuStartupAdapter() override;
  MainMenuStartupAdapter(const MainMenuStartupAdapter&) = delete;
  MainMenuStartupAdapter& operator=(const MainMenuStartupAdapter&) = delete;

  void ApplyStartLayout() override;
  void InitializeComponents() override;
  void Init() override;
  void ShowLoading() override;
  void HideLoading() override;

 private:
  MainMenuController* Menu() const;

  engine::Ref<MainMenuController> menu_;
  MainMenuServices services_;
};

/// Answers the root's "configs in?" question for the scene's download manager (borrowed; the game scene
/// owns it) and sets the download chain going when it starts. A copy answers the same question and
/// leaves the chain to the original.
class StartupDownloadsComponent final : public engine::ComponentT<StartupDownloadsComponent, EntityBehaviour>,
                                        public IStartupDownloads {
 public:
  explicit StartupDownloadsComponent(DownloadManager& manager) : manager_(&manager), startsChain_(true) {}
  StartupDownloadsComponent(const StartupDownloadsComponent& other)
      : ComponentT(other), manager_(other.manager_), startsChain_(false) {}
  ~StartupDownloadsComponent() override;

  bool IsInitialDownload() const override { return DownloadManager::IsInitialDownload(); }
  DownloadManager& Manager() { return *manager_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  DownloadManager* manager_;
  bool startsChain_;
  bool subscribed_ = false;
};

}  // namespace game

#pragma once
// The main menu's root: builds the carousel and its drag and glide machinery, chooses the menu mode
// from the dating and instant-contest statuses, slides the matching button group in, and opens the game
// for the doll the player picks, in the way the mode needs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/EntityBehaviour.h"
#include "menu/DollsStateController.h"
#include "menu/IMainMenuController.h"
#include "menu/MainMenuDragReceiver.h"
#include "menu/MainMenuServices.h"
#include "menu/MainMenuSettings.h"
#include "menu/MoveMoveCoroutineController.h"
#include "menu/UIControllerMainMenu.h"

namespace game {

class MainMenuController : public engine::ComponentT<MainMenuController, EntityBehaviour>, public IMainMenuController {
 public:
  MainMenuController();
  MainMenuController(const MainMenuController& other);
  ~MainMenuController() override;

  /// The services the menu calls; set by the application root before InitializeComponents.
  void SetServices(const MainMenuServices& services) { services_ = services; }
  /// Builds the menu once (from the application root's creation step).
  void InitializeComponents();
  /// At the end of start-up and on every return to the menu: the mode from the statuses, then the
  /// carousel's start roll once the start dolls are in place.
  void Init();
  /// The carousel's pick: opens the game for that doll as the mode needs (not awaited).
  void OnDollChoosen(const std::string& dollName);

  const std::vector<std::string>& dollsOnStart() const override;
  void SetMode(MenuMode mode) override;
  engine::Task<void> ReplaceCreatedDoll(std::string dollName) override;
  engine::Task<void> ReplaceLoadingPlaceholderToDoll(std::string dollName) override;
  engine::Task<void> AddDoll(std::string dollName) override;
  void AddLoadingPlaceholderDoll(const std::string& dollName) override;
  void ShowLoading() override;
  void HideLoading() override;

  MenuMode currentMode() const { return currentMode_; }
  UIControllerMainMenu* uiController() { return _uiControllerMainMenu.get(); }
  DollsStateController* dollsStateController() { return _dollsStateController.get(); }
  bool isInitializeComponents() const { return _isInitializeComponents; }
  const MenuGameSceneSettings& instaContestModeAdditionalSettings() const { return instaContestModeAdditionalSettings_; }
  const MenuGameSceneSettings& datingModeAdditionalSettings() const { return datingModeAdditionalSettings_; }

  engine::Ref<Settings::MainMenuSettings> mainMenuSettings;
  engine::Ref<MoveMoveCoroutineController> moveMoveCoroutineController;

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("mainMenuSettings", mainMenuSettings);
    v.Reference("moveMoveCoroutineController", moveMoveCoroutineController);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateMenuModeByEventsStatus();
  void SubscribeComponents();
  void UnsubscribeComponents();
  static engine::Task<void> UpdateUIView(engine::Ref<MainMenuController> self);
  static engine::Task<void> StartInitialMoveCoroutine(engine::Ref<MainMenuController> self);

  std::unique_ptr<DollsStateController> _dollsStateController;
  std::unique_ptr<UIControllerMainMenu> _uiControllerMainMenu;
  std::unique_ptr<MainMenu::SenderEventsDragHandler> _senderEvents;
  MenuMode currentMode_ = MenuMode::Default;
  bool _isInitializeComponents = false;
  bool subscribed_ = false;
  int pickHandlerId_ = 0;
  MenuGameSceneSettings instaContestModeAdditionalSettings_;
  MenuGameSceneSettings datingModeAdditionalSettings_;
  MainMenuServices services_;
};

}  // namespace game

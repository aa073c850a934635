#pragma once
// The buttons at the top of every game screen: home, complete, previous, next and the date button. It
// shows only the buttons the current page allows, carries out home and complete for the mode, debounces
// next, and makes next pulse when the current care page is done.

#include <functional>
#include <memory>

#include "app/root/GameScreenServices.h"
#include "dressup/flow/NextPrevButton.h"
#include "engine/render/Texture.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

class UpButtonsController final : public engine::ComponentT<UpButtonsController, EntityBehaviour>,
                                  public IUpButtons,
                                  public IUpButtonsController,
                                  public IGamePageChangeListener {
 public:
  /// Takes the dressed doll's picture for her preview; null when it cannot be taken.
  using DollPictureSource = std::function<std::shared_ptr<engine::Texture>()>;

  UpButtonsController() = default;
  UpButtonsController(const UpButtonsController& other);

  engine::Ref<PrevButton> prevButton;
  engine::Ref<NextButton> nextButton;
  engine::Ref<DefaultAnimatedButton> homeButton;
  engine::Ref<DefaultAnimatedButton> completeButton;
  /// The date button of the dating challenge; none until that challenge is in the game.
  engine::Ref<AbstractButton> datingButton;
  DollPictureSource takeDollScreenShot;
  /// Asks the care screen's live blemish list whether the current care page is clear; unset (no care
  /// screen in the game) reads as "not clear".
  std::function<bool()> isAllBadOnFaceDestroyedOnThisScreen;

  void SetGameMode(GameMode gameMode,
                   std::shared_ptr<ScreenDependenciesCopyLook> dependenciesCopyLook) override;
  GameMode CurrentGameMode() const { return gameMode; }

  void MoveOnDifferentCanvas(engine::Transform* parent, ScreenNames screenName,
                             UpButtonsAllow buttonsAllow) override;
  void OnNextButtonClick() override;
  void OnPrevButtonClick() override;
  void OnAllBadOnFaceDestroy() override;
  void OnScreenChanged(UpButtonsAllow buttonsAllow) override;

  /// The home and complete chains (started by the buttons without waiting).
  engine::Task<void> OnHomeButtonClick();
  engine::Task<void> OnCompleteButtonClick();
  bool HomeInProgress() const { return homeButtonInProgress; }
  bool CompleteInProgress() const { return completeButtonInProgress; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SyncAllowedButtons(UpButtonsAllow allow);
  ICopyLookDataManager* CopyLookSource() const {
    return dependenciesCopyLook ? dependenciesCopyLook->CopyLookManager.get() : nullptr;
  }
  static engine::Task<void> Home(engine::Ref<UpButtonsController> self);
  static engine::Task<void> Complete(engine::Ref<UpButtonsController> self);
  static engine::Task<void> NextDebounced(engine::Ref<UpButtonsController> self);
  static engine::Task<void> CheckPulse(engine::Ref<UpButtonsController> self);

  GameMode gameMode = GameMode::Unknown;
  std::shared_ptr<ScreenDependenciesCopyLook> dependenciesCopyLook;
  bool _isMovedNow = false;
  bool homeButtonInProgress = false;
  bool completeButtonInProgress = false;
  bool subscribed_ = false;
  int homeListener_ = 0;
  int completeListener_ = 0;
};

}  // namespace game

#pragma once
// The question whether to go back to the main menu. It records the answer and can be awaited until it
// has left the screen. Parked beside the screen when closed, never destroyed.

#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

class IStartOverPopUp : public virtual IGlobalSubscriber {
 public:
  /// Completes on the first frame at which the pop-up is off the screen (at once when it is).
  virtual engine::Task<void> IsAlreadyOnScreen() = 0;
  /// The last answer: true to go back to the main menu.
  virtual bool IsGoToMainMenu() const = 0;
};
GAME_BUS_INTERFACE(IStartOverPopUp);

class StartOverPopUp : public engine::ComponentT<StartOverPopUp, PopUp>, public IStartOverPopUp {
 public:
  static constexpr float kParkedX = 50;

  StartOverPopUp() { popUpName = PopUpName::StartOverPopUp; }
  StartOverPopUp(const StartOverPopUp& other)
      : IGlobalSubscriber(other),
        ComponentT(other),
        IStartOverPopUp(other),
        acceptButton(other.acceptButton),
        noButton(other.noButton),
        closeButton(other.closeButton) {}

  engine::Ref<ActionButton> acceptButton;
  engine::Ref<ActionButton> noButton;
  engine::Ref<ActionButton> closeButton;

  bool IsDestroyOnClose() const override { return false; }
  /// Moves to the middle and plays the start-over sound; no closing awaitable is made.
  void Show() override;
  /// Reports the closing and parks the pop-up at (50, 0, 0).
  void Close() override;
  void OnAcceptBtnClick();
  void OnCloseBtnClick();
  /// The tappable area around the question declines, like the close and no buttons.
  void OnSquareClick() { OnCloseBtnClick(); }

  engine::Task<void> IsAlreadyOnScreen() override;
  bool IsGoToMainMenu() const override { return isGoToMainMenu_; }
  bool IsOnScreen() const { return isOnScreen_; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("acceptButton", acceptButton);
    v.Reference("noButton", noButton);
    v.Reference("closeButton", closeButton);
  }

 protected:
  void Awake() override;
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

 private:
  static engine::Task<void> WaitOffScreen(engine::Ref<StartOverPopUp> self);

  bool isGoToMainMenu_ = false;
  bool isOnScreen_ = false;
};

}  // namespace game

#pragma once
// The notice that the remote configuration could not be loaded. The download manager opens it after
// every failed request and closes it after a successful one, and retries on its own every 2 s, so the
// pop-up's retry button only gives the press its sound and bounce. Parked off to the side when closed.

#include "foundation/buttons/ActionButton.h"
#include "foundation/buttons/CustomButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

class FailConnectionPopUp : public engine::ComponentT<FailConnectionPopUp, PopUp> {
 public:
  /// Local x of the parking place beside the screen.
  static constexpr float kParkedX = 50;

  FailConnectionPopUp() { popUpName = PopUpName::FailConnection; }
  FailConnectionPopUp(const FailConnectionPopUp& other) : ComponentT(other), actionButton(other.actionButton) {}

  engine::Ref<ActionButton> actionButton;

  bool IsDestroyOnClose() const override { return false; }
  /// Moves to the middle (local x and z 0, y kept); no closing awaitable is made.
  void Show() override;
  /// Reports the closing and parks the pop-up (x 50, y 0, z kept).
  void Close() override;
  /// The download manager's own retry does the work.
  void OnRetryClick() {}

  void Reflect(engine::FieldVisitor& v) override { v.Reference("actionButton", actionButton); }

 protected:
  void Awake() override {
    if (ActionButton* retry = actionButton.Get()) retry->Init([this] { OnRetryClick(); });
  }
};

/// A retry control whose press has only its look and sound.
class RetryButton : public engine::ComponentT<RetryButton, CustomButton> {
 public:
  RetryButton() = default;
  RetryButton(const RetryButton& other) : ComponentT(other) {}

 protected:
  void OnClick() override {}
};

}  // namespace game

#pragma once
// The over/under-16 question the child-agreement service opens when no age answer is stored. Either
// answer goes to that service over the bus; the pop-up is then closed and destroyed.

#include "app/records/AgeStatus.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

class AgeConfirmation : public engine::ComponentT<AgeConfirmation, PopUp> {
 public:
  AgeConfirmation() { popUpName = PopUpName::AgeConfirm; }
  AgeConfirmation(const AgeConfirmation& other)
      : ComponentT(other), acceptButton(other.acceptButton), noButton(other.noButton) {}

  engine::Ref<ActionButton> acceptButton;
  engine::Ref<ActionButton> noButton;

  bool IsDestroyOnClose() const override { return true; }
  /// Sixteen or older.
  void OnAcceptBtnClick() { OnButtonClick(AgeStatus::More16); }
  void OnCloseBtnClick() { OnButtonClick(AgeStatus::Under16); }
  void OnButtonClick(AgeStatus ageStatus);
  /// Closes and destroys the pop-up.
  void Close() override;

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("acceptButton", acceptButton);
    v.Reference("noButton", noButton);
  }

 protected:
  void Awake() override;
};

}  // namespace game

/*
 * Wires both buttons in Awake so that a click raises its age status on the bus and then closes the
 * pop-up.
 */
#include "menu/AgeConfirmation.h"

#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "menu/PopUpServices.h"

namespace game {

void AgeConfirmation::Awake() {
  if (ActionButton* accept = acceptButton.Get()) accept->Init([this] { OnAcceptBtnClick(); });
  if (ActionButton* no = noButton.Get()) no->Init([this] { OnCloseBtnClick(); });
}

void AgeConfirmation::OnButtonClick(AgeStatus ageStatus) {
  EventBus::RaiseEvent<IChildAgreement>([ageStatus](IChildAgreement* c) { c->OnSetAge(ageStatus); });
  Close();
}

void AgeConfirmation::Close() {
  // The base close runs while the object is intact; destruction is requested after it.
  PopUp::Close();
  engine::Destroy(gameObject());
}

}  // namespace game

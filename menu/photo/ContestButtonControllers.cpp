/*
 * Recomputes a button's visibility from two stored inputs, the mode's flag and the last contest
 * status, whenever either changes, so they may arrive in any order.
 */
#include "menu/photo/ContestButtonControllers.h"

namespace game {

void ContestButtonController::MarkAsEnabled(bool enabled) {
  markEnabled = enabled;
  UpdateButtonActivity();
}

void ContestButtonController::UpdateButtonActivity() {
  if (engine::GameObject* button = Button()) button->SetActive(markEnabled && contestStatus == ShownWhile());
}

void ContestButtonController::OnContestStatusChanged(bool /*contestEnable*/, ContestStatus status) {
  contestStatus = status;
  UpdateButtonActivity();
}

}  // namespace game

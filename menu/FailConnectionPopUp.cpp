/*
 * Opens and closes the pop-up by moving it; Show does not call the base version, while Close does.
 */
#include "menu/FailConnectionPopUp.h"

namespace game {

void FailConnectionPopUp::Show() {
  const engine::Vec3 at = transform().localPosition();
  transform().SetLocalPosition({0, at.y, 0});
}

void FailConnectionPopUp::Close() {
  PopUp::Close();
  const engine::Vec3 at = transform().localPosition();
  transform().SetLocalPosition({kParkedX, 0, at.z});
}

}  // namespace game

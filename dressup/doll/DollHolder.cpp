/*
 * Instantiates the doll as a child of the holder; a second call replaces only the reference, not
 * the earlier doll.
 */
#include "dressup/doll/DollHolder.h"

namespace game {

DollDressUp& DollHolder::SetDoll(const DollDressUp& dollTemplate) {
  DollDressUp& made = gameObject().scene().Instantiate(dollTemplate, &transform());
  doll = &made;
  return made;
}

void DollHolder::Reset() {
  doll = nullptr;
  pet = nullptr;
  animationSpine = nullptr;
}

}  // namespace game

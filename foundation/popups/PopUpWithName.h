#pragma once
// A pop-up and the name it is opened by, as one serialisable pair (for lists of pop-ups set in a scene).

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "foundation/popups/PopUp.h"

namespace game {

struct PopUpWithName {
  PopUpName popUpName = PopUpName::None;
  engine::Ref<PopUp> popUp;

  void Reflect(engine::FieldVisitor& v) {
    v.Enum("popUpName", popUpName);
    v.Reference("popUp", popUp);
  }
};

}  // namespace game

#pragma once
// The dress-up item panel, as the help pop-up of a reward item reaches it.

#include "foundation/IGlobalSubscriber.h"

namespace game {

/// The item panel of the dress-up screen.
class IPreviewItemController : public virtual IGlobalSubscriber {
 public:
  /// Takes the last locked item the player tried on off the doll again (its help pop-up was closed).
  virtual void OnRemoveLastItemPreview() = 0;
};
GAME_BUS_INTERFACE(IPreviewItemController);

}  // namespace game

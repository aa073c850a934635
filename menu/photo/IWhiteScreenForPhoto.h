#pragma once
// The white flash over the photo screen when a photo is taken.

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IWhiteScreenForPhoto : public virtual IGlobalSubscriber {
 public:
  /// Starts the flash; it runs on by itself.
  virtual void TakeScreenShot() = 0;
};
GAME_BUS_INTERFACE(IWhiteScreenForPhoto);

}  // namespace game

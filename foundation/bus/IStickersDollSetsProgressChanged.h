#pragma once
// Listeners of the sticker doll sets' progress.

#include <string>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Told when the sticker progress has been read at start, whenever a set has been completed and when the
/// list of sets changes.
class IStickersDollSetsProgressChanged : public virtual IGlobalSubscriber {
 public:
  /// The stored progress is loaded and the built-in sets are in order.
  virtual void OnProgressDataReady() = 0;
  /// The set of that name has just been completed.
  virtual void OnProgressChanged(const std::string& setName) = 0;
  /// A set announced by the content download has been added to the list or has moved in it.
  virtual void OnDollSetsReordered() {}
};
GAME_BUS_INTERFACE(IStickersDollSetsProgressChanged);

}  // namespace game

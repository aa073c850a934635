#pragma once
// The source of a copy-look game, as far as opening the game screens needs it. Dress like the winner and
// the sticker doll sets implement it with the rest of its operations.

#include "app/saves/DollPreviewWithDollData.h"

namespace game {

class ICopyLookDataManager {
 public:
  virtual ~ICopyLookDataManager() = default;
  /// The example doll the player copies; its record's state is the comparer's reference.
  virtual const Data::DollPreviewWithDollData& ExampleDollData() const = 0;
};

}  // namespace game

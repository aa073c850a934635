#pragma once
// The glide settings of the carousel (serialised with the menu settings; these are the fallbacks).

#include "foundation/layout/PositionsSetting.h"

namespace game {

struct MoveCoroutineControllerData {
  /// Copied from the layout's doll spacing when the glide receives the record.
  float distanceBetweenDolls = 0;
  /// Top speed of the start roll, world units per second.
  float FirstLaunchMaxSpeed = 20;
  /// Top speed of every other glide.
  float MaxSpeed = 10;
  /// Speed at the target.
  float MinSpeed = 3;
  /// The start roll skips RandomRangeMin to RandomRangeMax − 1 dolls.
  int RandomRangeMin = 10;
  int RandomRangeMax = 16;

  void TakeLayout(const MainMenuSettings& layout) { distanceBetweenDolls = layout.distanceBetweenDollsX; }
};

}  // namespace game

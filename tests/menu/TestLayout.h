#pragma once
// The carousel layout the menu tests measure against: dolls 4 units apart, scales 1 to 1.2, a band
// 10 units wide, the same for every screen shape.

#include "foundation/layout/PositionsSetting.h"

namespace game::testing {

inline MainMenuSettings TestLayout() {
  MainMenuSettings layout;
  layout.distanceBetweenDollsX = 4;
  layout.normalScale = 1;
  layout.maxScale = 1.2f;
  layout.screenWight = 10;
  return layout;
}

inline PositionsSettings AllShapes(const MainMenuSettings& layout) {
  PositionsSettings all;
  for (PositionsSetting* shape : {&all.ratio3X4, &all.ratio9X16, &all.ratio9X18, &all.ratio9X20, &all.ratio10X16}) {
    shape->mainMenuSettings = layout;
  }
  return all;
}

}  // namespace game::testing

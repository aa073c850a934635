#pragma once
// Screen pixels to density-independent points and back: 160 dots per inch make one point a pixel.

#include "foundation/layout/Screen.h"

namespace game {

class ScreenUtility {
 public:
  static constexpr float kBaseDpi = 160.0f;
  /// Pixels to points at the screen's density. A device that does not tell its density (0) gives
  /// infinity or NaN, as the division does; the layout code never uses these.
  static float PxToDP(float px) { return px * kBaseDpi / Screen::dpi(); }
  static float DPToPx(float dp) { return Screen::dpi() * dp / kBaseDpi; }
};

}  // namespace game

#pragma once
// The main-menu entry of the per-screen-ratio layout: the carousel's spacing, scales and width.

namespace game {

struct MainMenuLayoutSettings {
  /// Spacing d of the carousel dolls along x, in world units.
  float distanceBetweenDollsX = 4;
  float normalScale = 1;
  float maxScale = 1.2f;
  /// World width W of the carousel's visible band.
  float screenWight = 10;
};

}  // namespace game

#pragma once
// The game screens by name. Screen switching lives with the foundation; the game settings only need the
// names, so they are declared here until the screen switcher brings its own.

#include <cstdint>

namespace game {

enum class ScreenNames : int32_t { MainMenu = 0, SkinCare = 1, DressUp = 2, ScreenShot = 3, Podium = 4 };

}  // namespace game

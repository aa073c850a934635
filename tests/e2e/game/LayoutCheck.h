#pragma once
// Layout checks on the live scene: the rectangles the scene dump gives for a screen's controls (design
// pixels, origin top-left, the 1080 x 1920 design stretched over the real screen) lie inside the screen
// and clear of each other. A check names each fault in one line, so a failing shape says what is wrong.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game::e2e {

class GameLaunch;

/// One thing the player sees or taps, with the rectangle it covers.
struct Placed {
  std::string name;
  engine::Rect rect;
};

/// The rectangle `object` covers on the screen as the dump sees it (its world renderers through the
/// cameras, or its UI rectangle); none when it is hidden or draws nothing.
std::optional<engine::Rect> ScreenRect(GameLaunch& game, const engine::GameObject& object);

/// Adds `object` under `name` when the dump sees it; a hidden object adds nothing.
void AddShown(GameLaunch& game, std::vector<Placed>& into, const std::string& name,
              const engine::GameObject* object);

/// Each rectangle that reaches outside the design screen by more than `tolerance` design pixels.
std::vector<std::string> OutsideScreen(const std::vector<Placed>& placed, float tolerance = 1);
/// Each pair whose rectangles overlap by more than `tolerance` design pixels on both axes.
std::vector<std::string> Overlapping(const std::vector<Placed>& placed, float tolerance = 1);
/// Both of the above.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, float tolerance = 1);
/// The faults one per line, for a test's message.
std::string Lines(const std::vector<std::string>& faults);

}  // namespace game::e2e

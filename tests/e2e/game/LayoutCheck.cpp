/*
 * Turns objects of a running game into named rectangles and reports layout faults as text.
 * AddShown gathers the rectangles through ScreenRect; the checks then work on that list alone,
 * without the game. An empty result means no fault was found.
 */
#include "tests/e2e/game/LayoutCheck.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneDump.h"
#include "tests/e2e/game/GameLaunch.h"

namespace game::e2e {
namespace {

std::string Describe(const engine::Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

}  // namespace

std::optional<engine::Rect> ScreenRect(GameLaunch& game, const engine::GameObject& object) {
  engine::SceneDump dump(game.Engine().scene());
  // Set before Inspect, so that the rectangle comes out in design pixels whatever size the device
  // has.
  dump.SetSizes({GameLaunch::kDesignWidth, GameLaunch::kDesignHeight},
                {static_cast<float>(game.Engine().device()->Width()),
                 static_cast<float>(game.Engine().device()->Height())});
  std::optional<engine::Rect> rect = dump.Inspect(object).screenRect;
  // An area of zero counts as not shown; otherwise an empty rectangle lying off the screen would
  // be reported by OutsideScreen.
  if (rect && (rect->width <= 0 || rect->height <= 0)) return std::nullopt;
  return rect;
}

void AddShown(GameLaunch& game, std::vector<Placed>& into, const std::string& name,
              const engine::GameObject* object) {
  // A null object is skipped silently, so the checks cannot tell that a control is missing.
  if (object == nullptr || !object->activeInHierarchy()) return;
  if (std::optional<engine::Rect> rect = ScreenRect(game, *object)) into.push_back({name, *rect});
}

std::vector<std::string> OutsideScreen(const std::vector<Placed>& placed, float tolerance) {
  std::vector<std::string> faults;
  for (const Placed& p : placed) {
    const engine::Rect& r = p.rect;
    // With a tolerance of 1, a right edge at 1081 still passes and one at 1081.5 is a fault.
    if (r.xMin() < -tolerance || r.yMin() < -tolerance || r.xMax() > GameLaunch::kDesignWidth + tolerance ||
        r.yMax() > GameLaunch::kDesignHeight + tolerance)
      faults.push_back(p.name + " " + Describe(r) + " reaches outside the screen");
  }
  return faults;
}

std::vector<std::string> Overlapping(const std::vector<Placed>& placed, float tolerance) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < placed.size(); ++i) {
    // Starting after i compares each pair once and no rectangle with itself.
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const engine::Rect& a = placed[i].rect;
      const engine::Rect& b = placed[j].rect;
      // Spans 0 to 100 and 90 to 200 share 100 - 90 = 10; with the second starting at 120 the
      // result is -20, a gap.
      const float across = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
      const float down = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
      if (across > tolerance && down > tolerance)
        faults.push_back(placed[i].name + " " + Describe(a) + " and " + placed[j].name + " " + Describe(b) +
                         " overlap");
    }
  }
  return faults;
}

std::vector<std::string> LayoutFaults(const std::vector<Placed>& placed, float tolerance) {
  std::vector<std::string> faults = OutsideScreen(placed, tolerance);
  for (std::string& f : Overlapping(placed, tolerance)) faults.push_back(std::move(f));
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

}  // namespace game::e2e

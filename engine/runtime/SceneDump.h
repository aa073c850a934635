#pragma once
// A JSON picture of the live scene for tests and the headless runner: every object's path, active
// flags, the rectangle it covers on the screen and its text. Modules that know more about an object
// (the UI knows rect transforms and texts) add inspectors.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

/// What an inspector can tell of one object. Rectangles are in design pixels, origin top-left.
struct ObjectInfo {
  std::optional<Rect> screenRect;
  std::optional<std::string> text;
};

class SceneDump {
 public:
  using Inspector = std::function<void(const GameObject&, ObjectInfo&)>;
  /// Screen pixels (origin bottom-left) to design pixels (origin top-left).
  using ToDesign = std::function<Rect(Rect screenRect)>;

  explicit SceneDump(Scene& scene) : scene_(scene) {}

  void AddInspector(Inspector inspector) { inspectors_.push_back(std::move(inspector)); }
  /// What every inspector says of one object (world renderers are seen through the scene's cameras).
  ObjectInfo Inspect(const GameObject& object) const;
  /// The whole scene as {"frame": n, "objects": [{"path", "activeSelf", "active", "rect"?, "text"?}, ...]}.
  nlohmann::ordered_json Dump() const;

  /// The design size the rectangles are expressed in, and the real screen size.
  void SetSizes(Vec2 design, Vec2 screen) {
    design_ = design;
    screen_ = screen;
  }
  /// The design size set above.
  Vec2 DesignSize() const { return design_; }
  /// A screen rectangle (pixels, bottom-left origin) in design pixels (top-left origin).
  Rect ScreenToDesign(Rect r) const;
  /// A design point (top-left origin) in screen pixels (bottom-left origin).
  Vec2 DesignToScreen(Vec2 p) const;

 private:
  Scene& scene_;
  std::vector<Inspector> inspectors_;
  Vec2 design_{1080, 1920};
  Vec2 screen_{1080, 1920};
};

}  // namespace engine

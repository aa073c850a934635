/*
 * Describes live scene objects as data: where they appear on the screen and what text they show.
 * Dump walks the hierarchy from each root and writes one entry per object from what Inspect finds.
 * Inspect works in screen pixels and converts its rectangles to design pixels at the end, so both
 * sizes must be set to match the real screen before the results mean anything. The same sizes
 * drive DesignToScreen, which takes points back the other way.
 */
#include "engine/runtime/SceneDump.h"

#include <algorithm>
#include <array>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Depth first, a parent before its children, so a dump lists each object after its ancestors.
void Visit(const GameObject& go, const std::function<void(const GameObject&)>& f) {
  f(go);
  for (const Transform* child : go.transform().children()) Visit(child->gameObject(), f);
}

}  // namespace

// Flipping the y axis makes the upper edge the new origin. With a 1080 x 1920 design on a 540 x
// 960 screen, {10, 100, 50, 60} has its top at 160 and becomes {20, 1600, 100, 120}. A zero screen
// size falls back to a scale of 1 instead of dividing by zero.
Rect SceneDump::ScreenToDesign(Rect r) const {
  const float sx = screen_.x > 0 ? design_.x / screen_.x : 1;
  const float sy = screen_.y > 0 ? design_.y / screen_.y : 1;
  return {r.x * sx, (screen_.y - r.yMax()) * sy, r.width * sx, r.height * sy};
}

// Undoes ScreenToDesign for a point: with the same sizes, (20, 1600) goes back to (10, 160).
Vec2 SceneDump::DesignToScreen(Vec2 p) const {
  const float sx = design_.x > 0 ? screen_.x / design_.x : 1;
  const float sy = design_.y > 0 ? screen_.y / design_.y : 1;
  return {p.x * sx, screen_.y - p.y * sy};
}

ObjectInfo SceneDump::Inspect(const GameObject& object) const {
  ObjectInfo info;
  // World renderers: their bounds through the first enabled camera that sees them.
  if (object.activeInHierarchy()) {
    for (const auto* r : object.GetComponents<Renderer2D>()) {
      if (!r->enabled()) continue;
      const auto bounds = r->GetBounds();
      if (!bounds) continue;
      for (Camera* camera : Camera::AllCameras(scene_)) {
        const CameraMath math = camera->Math();
        // Only x and y are compared, so depth does not decide whether a camera sees the renderer.
        if (!Rect::MinMax(bounds->min().xy(), bounds->max().xy()).Overlaps(math.ViewRect())) continue;
        const Vec3 a = math.WorldToScreenPoint(bounds->min());
        const Vec3 b = math.WorldToScreenPoint(bounds->max());
        info.screenRect = ScreenToDesign(Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                                      {std::max(a.x, b.x), std::max(a.y, b.y)}));
        break;
      }
      if (info.screenRect) break;
    }
  }
  // UI: the rectangle as its canvas puts it on the screen, and the text of a label.
  if (const auto* rect = object.GetComponent<RectTransform>(); rect && object.activeInHierarchy()) {
    // For an object that also has a world renderer, this rectangle replaces the one found above.
    if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) {
      const std::array<Vec3, 4> world = rect->GetWorldCorners();
      const CanvasProjection space = canvas->rootCanvas().ScreenProjection();
      // Starting from a real corner and widening over all four gives the upright box around a
      // rotated rectangle.
      Vec2 mn = space.ToScreen(world[0]), mx = mn;
      for (const Vec3& c : world) {
        const Vec2 p = space.ToScreen(c);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
      }
      info.screenRect = ScreenToDesign(Rect::MinMax(mn, mx));
    }
  }
  // Outside the active checks, so a hidden label still reports its text, though no rectangle.
  if (const auto* text = object.GetComponent<Text>()) info.text = text->text;
  // Inspectors run last and in the order added, so each may overwrite what was found before it.
  for (const auto& inspector : inspectors_) inspector(object, info);
  return info;
}

nlohmann::ordered_json SceneDump::Dump() const {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (const Transform* root : scene_.roots()) {
    Visit(root->gameObject(), [&](const GameObject& go) {
      nlohmann::ordered_json entry;
      entry["path"] = go.Path();
      entry["activeSelf"] = go.activeSelf();
      entry["active"] = go.activeInHierarchy();
      const ObjectInfo info = Inspect(go);
      if (info.screenRect) {
        const Rect& r = *info.screenRect;
        entry["rect"] = {r.x, r.y, r.width, r.height};
      }
      if (info.text) entry["text"] = *info.text;
      objects.push_back(std::move(entry));
    });
  }
  nlohmann::ordered_json out;
  out["frame"] = Time::frameCount();
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace engine

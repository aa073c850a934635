#include "engine/ui/FitInParent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Area {
  Vec2 centre;
  Vec2 size;
};

Area WorldArea(const RectTransform& rect) {
  const std::array<Vec3, 4> c = rect.GetWorldCorners();
  const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {{(minX + maxX) / 2, (minY + maxY) / 2}, {maxX - minX, maxY - minY}};
}

// The screen's area: the rectangle of the outermost canvas above `from`; none outside a canvas.
const RectTransform* ScreenRect(const Transform* from) {
  for (const Transform* t = from; t != nullptr; t = t->parent()) {
    if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) {
      return canvas->rootCanvas().gameObject().GetComponent<RectTransform>();
    }
  }
  return nullptr;
}

}  // namespace

float FitInParent::ScaleFor(Vec2 size, Vec2 space, float margin) {
  float scale = 1.0f;
  if (size.x > 0) scale = std::min(scale, (space.x - 2 * margin) / size.x);
  if (size.y > 0) scale = std::min(scale, (space.y - 2 * margin) / size.y);
  // A space smaller than the margins leaves a sliver rather than a panel turned inside out.
  return std::max(scale, 0.05f);
}

void FitInParent::Apply() {
  auto* own = gameObject().GetComponent<RectTransform>();
  Transform* parent = transform().parent();
  if (own == nullptr || parent == nullptr) return;
  const Vec3 now = transform().localScale();
  float scale = 1.0f;
  if (const RectTransform* screen = ScreenRect(parent); screen != nullptr && now.x > 0 && now.y > 0) {
    // On a canvas the room is the screen's: compared in world units, the panel at its unscaled size,
    // kept clear of the edges on the side it is placed towards.
    const Area room = WorldArea(*screen);
    const Area mine = WorldArea(*own);
    const Vec2 unscaled{mine.size.x / now.x, mine.size.y / now.y};
    const Rect screenRect = screen->rect();
    const float unit = screenRect.width > 0 ? room.size.x / screenRect.width : 1.0f;
    const Vec2 shift{std::fabs(mine.centre.x - room.centre.x), std::fabs(mine.centre.y - room.centre.y)};
    scale = ScaleFor(unscaled, {room.size.x - 2 * shift.x, room.size.y - 2 * shift.y}, margin * unit);
  } else {
    auto* space = parent->gameObject().GetComponent<RectTransform>();
    if (space == nullptr) return;
    const Rect mine = own->rect();
    const Rect roomRect = space->rect();
    scale = ScaleFor({mine.width, mine.height}, {roomRect.width, roomRect.height}, margin);
    const bool centred = own->anchorMin() == Vec2{0.5f, 0.5f} && own->anchorMax() == Vec2{0.5f, 0.5f};
    if (centred) {
      const Vec2 offset = own->anchoredPosition();
      const float shifted = ScaleFor(
          {mine.width, mine.height},
          {roomRect.width - 2 * std::fabs(offset.x), roomRect.height - 2 * std::fabs(offset.y)}, margin);
      if (shifted > 0.05f) scale = std::min(scale, shifted);
    }
  }
  if (std::fabs(now.x - scale) > 1e-4f || std::fabs(now.y - scale) > 1e-4f) {
    transform().SetLocalScale({scale, scale, now.z});
  }
}

}  // namespace engine

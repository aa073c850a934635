#include "engine/ui/FitInParent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float FitInParent::ScaleFor(Vec2 size, Vec2 space, float margin) {
  float scale = 1.0f;
  if (size.x > 0) scale = std::min(scale, (space.x - 2 * margin) / size.x);
  if (size.y > 0) scale = std::min(scale, (space.y - 2 * margin) / size.y);
  // A parent smaller than the margins leaves a sliver rather than a panel turned inside out.
  return std::max(scale, 0.05f);
}

void FitInParent::Apply() {
  auto* own = gameObject().GetComponent<RectTransform>();
  Transform* parent = transform().parent();
  if (own == nullptr || parent == nullptr) return;
  auto* space = parent->gameObject().GetComponent<RectTransform>();
  if (space == nullptr) return;
  const Rect mine = own->rect();
  const Rect room = space->rect();
  float scale = ScaleFor({mine.width, mine.height}, {room.width, room.height}, margin);
  // A rectangle anchored at the parent's centre but placed off it needs the room on its far side too.
  const bool centred = own->anchorMin() == Vec2{0.5f, 0.5f} && own->anchorMax() == Vec2{0.5f, 0.5f};
  if (centred) {
    const Vec2 offset = own->anchoredPosition();
    const float shifted =
        ScaleFor({mine.width, mine.height},
                 {room.width - 2 * std::fabs(offset.x), room.height - 2 * std::fabs(offset.y)}, margin);
    if (shifted > 0.05f) scale = std::min(scale, shifted);
  }
  const Vec3 now = transform().localScale();
  if (std::fabs(now.x - scale) > 1e-4f || std::fabs(now.y - scale) > 1e-4f)
    transform().SetLocalScale({scale, scale, now.z});
}

}  // namespace engine

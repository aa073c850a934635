/*
 * Turns a sprite and its object's transform into a draw list entry, and into a world-space box.
 * Both do without a missing or destroyed sprite; only drawing also skips zero alpha.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void SpriteRenderer::Submit(DrawList& list, const CameraMath& /*camera*/) {
  if (!sprite || sprite->IsDestroyed() || color.a <= 0.0f) return;
  SpriteDrawParams params;
  params.world = transform().localToWorldMatrix();
  params.tint = color;
  params.flipX = flipX;
  params.flipY = flipY;
  params.blend = blend;
  params.key = MakeSortKey();
  list.AddSprite(*sprite, params, material.HasEffects() ? &material : nullptr);
}

std::optional<Bounds> SpriteRenderer::GetBounds() const {
  if (!sprite || sprite->IsDestroyed()) return std::nullopt;
  const Rect local = sprite->LocalBounds();
  const Mat4& m = transform().localToWorldMatrix();
  // Starts as a single point at one corner and grows over the other three, since rotation can make
  // any corner the outermost.
  Bounds b = Bounds::MinMax(m.MultiplyPoint({local.x, local.y, 0}), m.MultiplyPoint({local.x, local.y, 0}));
  for (Vec2 c : {Vec2{local.xMax(), local.y}, Vec2{local.xMax(), local.yMax()}, Vec2{local.x, local.yMax()}}) {
    const Vec3 p = m.MultiplyPoint({c.x, c.y, 0});
    b.Encapsulate(Bounds::MinMax(p, p));
  }
  return b;
}

}  // namespace engine

/*
 * Turns a rectangle given by size and offset into a world quad by sending its four corners through
 * the matrix one by one.
 */
#include "engine/physics2d/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::Reflect(FieldVisitor& visitor) {
  Collider2D::Reflect(visitor);
  visitor.Field("size", size_);
}

WorldShape2D BoxCollider2D::BuildWorldShape(const Mat4& m) const {
  const Vec2 h = size_ * 0.5f;
  const Vec2 o = offset();
  // The corners go around the outline in order; a crossed order would spoil the signed area that
  // the quad tests rely on.
  const Vec2 local[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  Vec2 world[4];
  for (int i = 0; i < 4; ++i) world[i] = m.MultiplyPoint(Vec3(local[i])).xy();
  return WorldShape2D::Quad(world, m.Translation().z);
}

}  // namespace engine

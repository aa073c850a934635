/*
 * Builds a disc as a capsule whose two ends coincide, so circles need no shape kind of their own.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::Reflect(FieldVisitor& visitor) {
  Collider2D::Reflect(visitor);
  visitor.Field("radius", radius_);
}

WorldShape2D CircleCollider2D::BuildWorldShape(const Mat4& m) const {
  const Vec2 centre = m.MultiplyPoint(Vec3(offset())).xy();
  const Vec2 scale = PlanarScale(m);
  // With radius 0.5 and planar scales 2 and 3 the world radius is 1.5.
  return WorldShape2D::Capsule(centre, centre, radius_ * std::max(scale.x, scale.y), m.Translation().z);
}

}  // namespace engine

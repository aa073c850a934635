#include "engine/physics2d/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider2D::SetSize(Vec2 size) {
  size_ = size;
  MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  MarkShapeDirty();
}

void CapsuleCollider2D::Reflect(FieldVisitor& visitor) {
  Collider2D::Reflect(visitor);
  visitor.Field("size", size_);
  visitor.Enum("direction", direction_);
}

WorldShape2D CapsuleCollider2D::BuildWorldShape(const Mat4& m) const {
  const Vec2 centre = m.MultiplyPoint(Vec3(offset())).xy();
  const Vec2 scale = PlanarScale(m);
  // The capsule's frame: the object's x axis as seen on screen and its perpendicular, turned to the
  // side of the object's y axis (a mirrored object keeps its capsule where it was drawn).
  Vec2 ux{m.m[0][0], m.m[0][1]};
  ux = scale.x > 0 ? ux / scale.x : Vec2{1, 0};
  Vec2 uy{-ux.y, ux.x};
  if (Vec2::Dot(uy, Vec2{m.m[1][0], m.m[1][1]}) < 0) uy = -uy;

  const float hx = std::fabs(size_.x) * 0.5f * scale.x;
  const float hy = std::fabs(size_.y) * 0.5f * scale.y;
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float radius = vertical ? hx : hy;
  const float half = std::max((vertical ? hy : hx) - radius, 0.0f);
  const Vec2 axis = (vertical ? uy : ux) * half;
  return WorldShape2D::Capsule(centre - axis, centre + axis, radius, m.Translation().z);
}

}  // namespace engine

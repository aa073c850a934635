/*
 * Caches a world shape per collider: changed settings only mark it dirty, and worldShape()
 * rebuilds it through the subclass's BuildWorldShape when next asked. Enabling and disabling add
 * the collider to the Physics2D registry and remove it.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

// Copies only the settings: the cache starts dirty and registeredIn_ null, so Register does not
// take the copy for a collider already listed.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  const WorldShape2D& shape = worldShape();
  return shape.ComputeBounds().Contains2D(worldPoint) && shape.Contains(worldPoint);
}

const WorldShape2D& Collider2D::worldShape() const {
  const Transform& t = transform();
  const uint32_t version = t.worldVersion();
  if (shapeDirty_ || version != shapeVersion_) {
    shape_ = BuildWorldShape(t.localToWorldMatrix());
    shapeVersion_ = version;
    shapeDirty_ = false;
  }
  return shape_;
}

void Collider2D::Reflect(FieldVisitor& visitor) {
  visitor.Field("offset", offset_);
  visitor.Field("isTrigger", isTrigger_);
  MarkShapeDirty();  // the visitor may have written new values
}

void Collider2D::OnEnable() { Physics2D::Register(*this); }

void Collider2D::OnDisable() { Physics2D::Unregister(*this); }

Vec2 Collider2D::PlanarScale(const Mat4& m) {
  // Only x and y of each axis count, so a local x axis mapped to (3, 4, 0) has scale 5.
  return {std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]),
          std::sqrt(m.m[1][0] * m.m[1][0] + m.m[1][1] * m.m[1][1])};
}

}  // namespace engine

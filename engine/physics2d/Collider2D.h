#pragma once
// Base of the 2D colliders. A collider takes part in the scene's queries (Physics2D) and pointer
// raycasts while it is enabled and its object is active; its shape follows the object's world
// transform (position, rotation and scale of the object and its parents).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics2d/WorldShape2D.h"

namespace engine {

class Scene;

class Collider2D : public Component {
 public:
  ~Collider2D() override = default;

  /// Centre of the shape in the object's local space.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Triggers are found by queries unless the query leaves them out.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  /// World axis-aligned box around the shape; its z is the object's world z with no thickness.
  Bounds bounds() const { return worldShape().ComputeBounds(); }
  /// True when the world point lies inside the shape (or on its outline).
  bool OverlapPoint(Vec2 worldPoint) const;
  /// The shape in world space, recomputed only when the transform or a setting changed.
  const WorldShape2D& worldShape() const;

  void Reflect(FieldVisitor& visitor) override;

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D& other);

  /// Builds the world shape from the object's local-to-world matrix.
  virtual WorldShape2D BuildWorldShape(const Mat4& localToWorld) const = 0;
  /// Call after a shape setting changed.
  void MarkShapeDirty() { shapeDirty_ = true; }

  void OnEnable() override;
  void OnDisable() override;

  /// World lengths of the object's local x and y unit vectors (the scale as it shows on screen).
  static Vec2 PlanarScale(const Mat4& m);

 private:
  friend class Physics2D;

  Vec2 offset_;
  bool isTrigger_ = false;

  mutable WorldShape2D shape_;
  mutable uint32_t shapeVersion_ = 0;
  mutable bool shapeDirty_ = true;
  const Scene* registeredIn_ = nullptr;  // the scene whose query registry lists this collider
};

}  // namespace engine

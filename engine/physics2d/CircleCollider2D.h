#pragma once
// A disc collider. It moves and rotates with its object and stays round under uneven scale: the
// radius grows with the larger of the two planar scales.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;

  /// Radius in local units.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Reflect(FieldVisitor& visitor) override;

 protected:
  WorldShape2D BuildWorldShape(const Mat4& localToWorld) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

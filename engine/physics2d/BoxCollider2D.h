#pragma once
// A rectangle collider. It follows the whole transform: rotated, scaled and even sheared by a rotated
// parent with uneven scale, it stays exactly the image of its local rectangle.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;

  /// Width and height in local units.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

  void Reflect(FieldVisitor& visitor) override;

 protected:
  WorldShape2D BuildWorldShape(const Mat4& localToWorld) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine

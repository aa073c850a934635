#pragma once
// A capsule collider: a rectangle of `size` whose two short ends are half discs. Vertical capsules
// have their round ends at the top and bottom; a capsule wider than it is long along its direction
// is a disc of half its width. Scale stretches the size along the object's axes; the ends stay round.

#include "engine/physics2d/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public ComponentT<CapsuleCollider2D, Collider2D> {
 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(const CapsuleCollider2D&) = default;

  /// Width and height in local units, round ends included.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

  void Reflect(FieldVisitor& visitor) override;

 protected:
  WorldShape2D BuildWorldShape(const Mat4& localToWorld) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine

#pragma once
// Per-instance state of one bone: the local pose animations write and the world transform
// Skeleton::UpdateWorldTransform derives from it.

#include <string>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// 2D affine transform: x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
};

class Bone {
 public:
  explicit Bone(const BoneData& data) : data_(&data) { SetToSetupPose(); }

  const BoneData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  /// Index of the parent bone in Skeleton::Bones(), -1 for a root.
  int Parent() const { return data_->parent; }

  void SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
  }
  /// Transform from this bone's space to skeleton space, valid after UpdateWorldTransform.
  const Affine2& World() const { return world_; }
  Vec2 WorldPosition() const { return {world_.tx, world_.ty}; }

  /// Local pose relative to the parent bone (degrees for rotation).
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

 private:
  friend class Skeleton;
  const BoneData* data_;
  Affine2 world_;
};

}  // namespace engine

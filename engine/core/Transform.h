#pragma once
// Placement of a game object: local position, Euler rotation (degrees) and scale relative to its
// parent, and the parent/children hierarchy with a sibling order. World values are derived and cached.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local placement.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  /// Local Euler angles, each wrapped into [0, 360).
  Vec3 localEulerAngles() const;
  /// The Euler angles as set, without wrapping (tweens that spin beyond 360 read these).
  Vec3 rawLocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  void SetLocalPositionAndRotation(Vec3 p, Vec3 e);

  // World placement.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  /// World Euler angles (the sum along the parent chain, wrapped into [0, 360)).
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 e);
  /// World scale, ignoring rotation skew.
  Vec3 lossyScale() const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Moves under a new parent (null: to the scene root). With worldPositionStays the world placement is
  /// kept; otherwise the local values are kept. Activation follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// True if this is `other` or one of its descendants.
  bool IsChildOf(const Transform& other) const;
  /// Finds a descendant by a "a/b/c" path of child names.
  Transform* Find(std::string_view path) const;
  Transform* root();

  /// Increments on every change of the world placement of this transform (its own or a parent's).
  uint32_t worldVersion() const;

 private:
  friend class GameObject;
  friend class Scene;

  void MarkDirty();
  void AttachTo(Transform* parent, int index);
  void Detach();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_ = Vec3::One();
  mutable Mat4 world_;
  mutable bool worldDirty_ = true;
  mutable uint32_t version_ = 0;
};

}  // namespace engine

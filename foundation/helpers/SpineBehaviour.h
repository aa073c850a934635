#pragma once
// Base of the components that drive a 2D skeleton on their own object. The same component code runs on
// a doll standing in the world and on one drawn inside a canvas, so the skeleton is taken from whichever
// skeleton component the object carries: the world one first, else the UI one.

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// The skeleton component an object carries: a world skeleton or a UI skeleton (never both at once).
/// Reads as empty once that component has been destroyed.
class SkeletonComponent {
 public:
  SkeletonComponent() = default;
  explicit SkeletonComponent(engine::SkeletonAnimation* world) : world_(world) {}
  explicit SkeletonComponent(engine::SkeletonGraphic* ui) : ui_(ui) {}

  /// The world skeleton, or null when this is a UI skeleton (or gone).
  engine::SkeletonAnimation* World() const { return world_.Get(); }
  /// The UI skeleton, or null when this is a world skeleton (or gone).
  engine::SkeletonGraphic* Ui() const { return ui_.Get(); }
  /// Whichever of the two it is, as a plain component; null when empty.
  engine::Component* Get() const;
  /// The runtime skeleton and animation state; null when empty or not built yet.
  engine::Skeleton* Skeleton() const;
  engine::AnimationState* AnimationState() const;

  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const SkeletonComponent& other) const { return Get() == other.Get(); }

 private:
  engine::Ref<engine::SkeletonAnimation> world_;
  engine::Ref<engine::SkeletonGraphic> ui_;
};

/// A component that drives the skeleton of its object.
class SpineBehaviour : public EntityBehaviour {
 public:
  SpineBehaviour() = default;
  /// A copy (a cloned object) looks its own skeleton up again instead of keeping the original's.
  SpineBehaviour(const SpineBehaviour& other) : EntityBehaviour(other) {}
  SpineBehaviour& operator=(const SpineBehaviour&) = delete;

  /// The object's skeleton component, looked up on first use and kept while it lives.
  const SkeletonComponent& SpineSkeleton();
  /// The component that holds the animation state: the same one as SpineSkeleton, kept separately.
  const SkeletonComponent& SpineAnimationState();

 private:
  /// The object's world skeleton, else its UI skeleton; empty when it has neither.
  SkeletonComponent FindOnObject() const;

  SkeletonComponent spineSkeleton_;
  SkeletonComponent spineAnimationState_;
};

}  // namespace game

#pragma once
// Moves every enabled skeleton component once per frame, in the frame's Animation stage (after the
// tweens, before LateUpdate): AnimationState::Update (whose callbacks and events run the game's code
// right here), Apply, UpdateWorldTransform. Components add and remove themselves as they are enabled
// and disabled.

#include <cstddef>

namespace engine {

class Component;
class FrameLoop;
class Scene;

/// Implemented by the components the system steps (world and UI skeletons).
class IAnimatedSkeleton {
 public:
  virtual ~IAnimatedSkeleton() = default;
  /// Advances by `dt` seconds of frame time (the component applies its own time scale).
  virtual void StepAnimation(float dt) = 0;
  /// True when the component wants the unscaled frame time.
  virtual bool UsesUnscaledTime() const = 0;
};

class SkeletonAnimationSystem {
 public:
  /// Adds the system to the loop's Animation stage, stepping the skeletons of the loop's scene; returns
  /// the system id (for FrameLoop::RemoveSystem).
  static int Register(FrameLoop& loop);
  /// Steps the enabled skeletons of `scene`, in the order they were enabled. A skeleton enabled by a
  /// callback during the step waits for the next one; one disabled or destroyed is skipped.
  static void Step(const Scene& scene, float deltaTime, float unscaledDeltaTime);
  /// Enabled skeletons of a scene.
  static size_t CountIn(const Scene& scene);

  static void Add(Component& skeleton);
  static void Remove(Component& skeleton);
};

}  // namespace engine

#pragma once
// An animated skeleton drawn in the world: a Renderer2D whose quads come from the skeleton's regions,
// placed by its object's transform. The skeleton data and atlas are shared assets; the Skeleton and the
// AnimationState are this component's own. SkeletonAnimationSystem moves it once per frame.
//
// Skeleton coordinates are authored in pixels; `skeletonScale` turns them into object units (0.01 matches
// sprites of 100 pixels per unit).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer2D.h"
#include "engine/skeleton/SkeletonAnimationSystem.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace engine {

class SkeletonAnimation final : public ComponentT<SkeletonAnimation, Renderer2D>, public IAnimatedSkeleton {
 public:
  SkeletonAnimation() = default;
  /// A clone carries the assets and settings, not the runtime: it builds its own at Awake.
  SkeletonAnimation(const SkeletonAnimation& other);

  /// Shared, immutable skeleton data (set before Awake, or call Initialize(true) after changing it).
  std::shared_ptr<const SkeletonData> skeletonData;
  /// The atlas whose sprites the regions name.
  std::shared_ptr<const SpriteAtlas> atlas;
  /// Animation started on track 0 when the runtime is built; empty starts nothing.
  std::string animationName;
  bool loop = true;
  /// Multiplies the frame's delta time for this skeleton.
  float timeScale = 1;
  /// Animate with the unscaled frame time (keeps playing while the game is paused).
  bool unscaledTime = false;
  /// Object units per skeleton unit.
  float skeletonScale = 0.01f;
  /// Renderer show/hide: a hidden skeleton keeps animating but draws nothing and has no bounds.
  bool visible = true;

  /// Builds the runtime from `skeletonData` and `atlas`. Without `overwrite` an existing runtime is kept;
  /// with it everything is rebuilt from scratch: listeners and track entries of the old state are gone.
  void Initialize(bool overwrite);
  /// Replaces the data and atlas and rebuilds (Initialize(true)).
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlasAsset);
  bool IsValid() const { return player_.IsValid(); }

  /// Null until the runtime is built (no data, or before Awake).
  engine::Skeleton* Skeleton() const { return player_.GetSkeleton(); }
  engine::AnimationState* AnimationState() const { return player_.GetState(); }

  /// See SkeletonPlayer: plays `name` looping on track 0, throwing when the skeleton has no such animation.
  TrackEntry& SetLoopingAnimation(std::string_view name) { return player_.SetLoopingAnimation(name); }
  float CurrentAnimationDuration() const { return player_.CurrentAnimationDuration(); }
  /// Applies the first pose of what was just set, without waiting for the frame's animation stage.
  void ResetAnimation() { player_.ResetAnimation(); }

  /// One animation step of `dt` seconds of frame time (before timeScale); the system calls it.
  void StepAnimation(float dt) override { player_.Step(dt * timeScale); }
  bool UsesUnscaledTime() const override { return unscaledTime; }

  /// Object-to-world matrix including skeletonScale: skeleton space to world space.
  Mat4 SkeletonToWorld() const;

  void Submit(DrawList& list, const CameraMath& camera) override;
  std::optional<Bounds> GetBounds() const override;
  void Reflect(FieldVisitor& v) override;

 protected:
  void Awake() override { Initialize(false); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable SkeletonPlayer player_;
};

}  // namespace engine

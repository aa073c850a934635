#pragma once
// A skeleton drawn inside a canvas: the same data, state and callbacks as the world skeleton
// (SkeletonAnimation), drawn as UI in hierarchy order and fitted to its object's rectangle. The fit is
// taken from the setup pose when the skeleton is built, so an animation moves inside a steady frame.

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonAnimationSystem.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic final : public ComponentT<SkeletonGraphic, Graphic>, public IAnimatedSkeleton {
 public:
  SkeletonGraphic() = default;
  /// A copy carries the settings and builds its own runtime.
  SkeletonGraphic(const SkeletonGraphic& other);

  std::shared_ptr<const SkeletonData> skeletonData;
  std::shared_ptr<const SpriteAtlas> atlas;
  /// Played looping (or once) on track 0 when the skeleton is built; empty: none.
  std::string animationName;
  bool loop = true;
  float timeScale = 1;
  bool unscaledTime = false;
  /// Fit the setup pose into the rectangle (keeping its aspect); off: one skeleton unit per canvas unit,
  /// with the skeleton's origin at the rectangle's pivot.
  bool fitToRect = true;

  /// (Re)builds the runtime from the fields; with overwrite false an existing runtime is kept.
  void Initialize(bool overwrite);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlasAsset);
  bool IsValid() const { return player_.IsValid(); }
  engine::Skeleton* Skeleton() const { return player_.GetSkeleton(); }
  engine::AnimationState* AnimationState() const { return player_.GetState(); }
  TrackEntry& SetLoopingAnimation(std::string_view name) { return player_.SetLoopingAnimation(name); }
  float CurrentAnimationDuration() const { return player_.CurrentAnimationDuration(); }
  void ResetAnimation() { player_.ResetAnimation(); }

  void StepAnimation(float dt) override { player_.Step(dt * timeScale); }
  bool UsesUnscaledTime() const override { return unscaledTime; }
  void Draw(UiDrawContext& context) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Skeleton space to the rectangle's local space.
  void ComputeFit();

  SkeletonPlayer player_;
  float fitScale_ = 1;
  Vec2 fitOffset_;
  Vec2 fittedFor_{-1, -1};
};

}  // namespace engine

#pragma once
// The runtime one skeleton component owns: a Skeleton and an AnimationState over shared data, the atlas
// its regions are drawn from, and the atlas lookups cached per attachment. Shared by the world renderer
// (SkeletonAnimation) and the UI renderer, which differ only in where the quads go.
//
// Rebuilding (Build) may happen from inside an animation callback: the skeleton and state being
// delivered are parked until that delivery is over, so the state never frees itself mid-call.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonPlayer {
 public:
  SkeletonPlayer() = default;
  SkeletonPlayer(const SkeletonPlayer&) = delete;
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  /// Drops the previous skeleton, state (with its listeners and track entries) and sprite lookups, then
  /// builds new ones in the setup pose. Null data leaves the player empty.
  void Build(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlas);
  /// Build, then (when `animation` is not empty) set it on track 0 and show its first pose at once;
  /// callbacks wait for the first Step. What both skeleton components do when they (re)build.
  void BuildAndPose(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlas,
                    const std::string& animation, bool loop);
  /// Empties the player (same rules as Build with no data).
  void Reset() { Build(nullptr, nullptr); }
  /// Points the regions at another atlas; cached lookups are dropped.
  void SetAtlas(std::shared_ptr<const SpriteAtlas> atlas);

  bool IsValid() const { return skeleton_ != nullptr; }
  /// Null while the player is empty.
  engine::Skeleton* GetSkeleton() const { return skeleton_.get(); }
  engine::AnimationState* GetState() const { return state_.get(); }
  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  const std::shared_ptr<const SpriteAtlas>& Atlas() const { return atlas_; }

  /// One frame: Update(dt) (callbacks run here), Apply, UpdateWorldTransform.
  void Step(float dt);
  /// Shows the pose of the current animations at once: Update(0) + Apply + UpdateWorldTransform.
  void ResetAnimation() { Step(0); }
  /// Plays `name` looping on track 0. Throws std::invalid_argument naming the animation when the skeleton
  /// has none by that name, or std::logic_error when the player is empty.
  TrackEntry& SetLoopingAnimation(std::string_view name);
  /// Length in seconds of the animation on track 0; 0 when nothing plays there.
  float CurrentAnimationDuration() const;

  /// The items of the current pose, in draw order (a buffer reused between calls).
  const std::vector<DrawItem>& CollectDrawItems();
  /// The atlas sprite an item draws, looked up once per attachment; null (with one warning) when the atlas
  /// has no such region, and null while the sprite is destroyed.
  const Sprite* SpriteFor(const DrawItem& item);

 private:
  struct CachedSprite {
    bool resolved = false;
    std::shared_ptr<Sprite> sprite;
  };

  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<const SpriteAtlas> atlas_;
  std::unique_ptr<engine::Skeleton> skeleton_;
  std::unique_ptr<engine::AnimationState> state_;
  std::vector<std::unique_ptr<engine::Skeleton>> parkedSkeletons_;
  std::vector<std::unique_ptr<engine::AnimationState>> parkedStates_;
  int stepping_ = 0;
  std::vector<size_t> slotOffsets_;  // first cache index of each slot's attachments
  std::vector<CachedSprite> sprites_;
  std::vector<DrawItem> items_;
};

}  // namespace engine

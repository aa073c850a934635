#pragma once
// The logo animation shown while the game starts: hidden until played, the long version on a first
// launch and the short one once the install referrer was collected on an earlier run, with its sound a
// frame after it begins; removed from the scene once it has played out.

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CompanyLogo : public engine::ComponentT<CompanyLogo, EntityBehaviour> {
 public:
  static constexpr const char* LONG_VERSION = "long";
  static constexpr const char* SHORT_VERSION = "short";

  CompanyLogo() = default;
  CompanyLogo(const CompanyLogo& other)
      : engine::ComponentT<CompanyLogo, EntityBehaviour>(other), skeletonAnimation(other.skeletonAnimation) {}

  /// The logo's skeleton; without one (no logo art in the content) the logo is skipped.
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;

  /// Shows the logo, plays it once and hides it; completes when its animation has ended.
  engine::Task<void> PlayAnim();
  /// Removes the logo's object once its animation has ended; runs on by itself.
  void Destroy();

  /// The animation chosen by the last PlayAnim ("" before).
  const std::string& PlayedVersion() const { return played_; }
  /// The animation has played to its end (or there was nothing to play).
  bool AnimationEnded() const { return ended_ && *ended_; }

  void Reflect(engine::FieldVisitor& v) override { v.Reference("skeletonAnimation", skeletonAnimation); }

 protected:
  void Awake() override;

 private:
  static engine::Task<void> RunPlay(engine::Ref<CompanyLogo> self);
  static engine::Task<void> RunDestroy(engine::Ref<CompanyLogo> self);

  // Set by the entry's completion (or its disposal, when something replaced it first).
  std::shared_ptr<bool> ended_;
  std::string played_;
};

}  // namespace game

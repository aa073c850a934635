#pragma once
// The skeletal gift box and padlock of the reward pop-up, awaited step by step.

#include "engine/async/Task.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GiftAnimation : public engine::ComponentT<GiftAnimation, EntityBehaviour> {
 public:
  static constexpr const char* IDLE_ANIMATION_NAME = "idle";
  static constexpr const char* APPEARANCE_ANIMATION_NAME = "emergence";
  static constexpr const char* OPEN_ANIMATION_NAME = "open";
  static constexpr const char* OPEN_GIFT_EVENT_NAME = "text";

  GiftAnimation() = default;
  GiftAnimation(const GiftAnimation& other)
      : engine::ComponentT<GiftAnimation, EntityBehaviour>(other),
        skeletonGraphic(other.skeletonGraphic),
        appearanceSound(other.appearanceSound),
        openSound(other.openSound) {}

  engine::Ref<engine::SkeletonAnimation> skeletonGraphic;
  AudioClipPtr appearanceSound;
  AudioClipPtr openSound;
  bool giftOpened = false;

  /// The box appears (with its sound), then idles.
  engine::Task<void> Show();
  /// Opens the box; completes at the box's "text" event, or when the opening ends or is replaced
  /// without one, so a box without that event never leaves its caller waiting.
  engine::Task<void> Open();

 protected:
  void Reflect(engine::FieldVisitor& v) override { v.Reference("skeletonGraphic", skeletonGraphic); }

 protected:
  void Start() override;

 private:
  void Listen();
  engine::Task<void> PlayOpening();

  engine::AnimationState* listenedState_ = nullptr;
  bool openingEnded_ = false;
};

class LockAnimation : public engine::ComponentT<LockAnimation, EntityBehaviour> {
 public:
  static constexpr const char* OPEN_ANIMATION_NAME = "open";
  engine::Ref<engine::SkeletonAnimation> skeletonGraphic;

  /// Shows the padlock, plays its opening once and hides it again.
  engine::Task<void> Open();
  void Reflect(engine::FieldVisitor& v) override { v.Reference("skeletonGraphic", skeletonGraphic); }
};

}  // namespace game

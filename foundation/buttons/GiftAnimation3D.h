#pragma once
// The gift box driven by a state animator, with a skeletal glow over it while it opens. The box idles
// in "Armature|idle"; opening plays "Armature|open" and completes once that state has played through,
// while the glow plays "glow" once and hides again.

#include "engine/async/Task.h"
#include "engine/skeleton/Animator.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GiftAnimation3D : public engine::ComponentT<GiftAnimation3D, EntityBehaviour> {
 public:
  static constexpr const char* GLOW_ANIMATION_NAME = "glow";
  static constexpr const char* OPEN_ANIMATION_NAME = "Armature|open";
  static constexpr const char* IDLE_ANIMATION_NAME = "Armature|idle";

  GiftAnimation3D() = default;
  GiftAnimation3D(const GiftAnimation3D& other)
      : engine::ComponentT<GiftAnimation3D, EntityBehaviour>(other),
        animationController(other.animationController),
        glowAnimation(other.glowAnimation) {}

  engine::Ref<engine::Animator> animationController;
  engine::Ref<engine::SkeletonGraphic> glowAnimation;

  /// The box idles.
  void Show();
  /// The box opens; completes when the opening state has played through (at once without an animator
  /// or when the animator has no opening state, so the caller is never left waiting).
  engine::Task<void> Open();

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("animationController", animationController);
    v.Reference("glowAnimation", glowAnimation);
  }

 private:
  static engine::Task<void> PlayGlow(engine::Ref<engine::SkeletonGraphic> glow);
};

}  // namespace game

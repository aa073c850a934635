/*
 * Picks the skeleton component a behaviour drives and forwards skeleton and state requests to it.
 * The handle re-reads its references on every call, world before UI, and the behaviour searches
 * its object again whenever a cached handle reads empty.
 */
#include "foundation/helpers/SpineBehaviour.h"

namespace game {

engine::Component* SkeletonComponent::Get() const {
  if (engine::SkeletonAnimation* world = world_.Get()) return world;
  return ui_.Get();
}

engine::Skeleton* SkeletonComponent::Skeleton() const {
  if (engine::SkeletonAnimation* world = world_.Get()) return world->Skeleton();
  if (engine::SkeletonGraphic* ui = ui_.Get()) return ui->Skeleton();
  return nullptr;
}

engine::AnimationState* SkeletonComponent::AnimationState() const {
  if (engine::SkeletonAnimation* world = world_.Get()) return world->AnimationState();
  if (engine::SkeletonGraphic* ui = ui_.Get()) return ui->AnimationState();
  return nullptr;
}

SkeletonComponent SpineBehaviour::FindOnObject() const {
  if (auto* world = gameObject().GetComponent<engine::SkeletonAnimation>()) return SkeletonComponent(world);
  if (auto* ui = gameObject().GetComponent<engine::SkeletonGraphic>()) return SkeletonComponent(ui);
  return {};
}

// A cached component that has since been destroyed reads as empty, so the lookup simply runs again.
const SkeletonComponent& SpineBehaviour::SpineSkeleton() {
  // An object with neither component leaves the cache empty, so every call searches again until
  // one is found.
  if (!spineSkeleton_) spineSkeleton_ = FindOnObject();
  return spineSkeleton_;
}

const SkeletonComponent& SpineBehaviour::SpineAnimationState() {
  // Filled independently of spineSkeleton_, so the first call here searches even after
  // SpineSkeleton has run.
  if (!spineAnimationState_) spineAnimationState_ = FindOnObject();
  return spineAnimationState_;
}

}  // namespace game

/*
 * Keeps one list of enabled skeleton components and steps those belonging to a given scene.
 * Register hooks Step into the frame loop, while Add and Remove maintain the list.
 */
#include "engine/skeleton/SkeletonAnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Like the renderer registry: the enabled skeletons of every scene, filtered by scene when stepped.
std::vector<Component*>& Registry() {
  // The entries are plain pointers that own nothing, so a component has to be removed before it is
  // destroyed.
  static std::vector<Component*> skeletons;
  return skeletons;
}
}  // namespace

int SkeletonAnimationSystem::Register(FrameLoop& loop) {
  FrameLoop* owner = &loop;
  // The scene is read when the stage runs, not when it is registered, so the loop must outlive the
  // system.
  return loop.AddSystem(FrameStage::Animation, "skeletons", [owner] {
    const FrameTime& t = owner->time();
    Step(owner->scene(), t.deltaTime, t.unscaledDeltaTime);
  });
}

void SkeletonAnimationSystem::Step(const Scene& scene, float deltaTime, float unscaledDeltaTime) {
  // Stepping can run game code that adds or removes skeletons, so the loop below walks a snapshot
  // and checks each entry again before using it.
  std::vector<Ref<Component>> due;
  for (Component* c : Registry()) {
    if (&c->gameObject().scene() == &scene) due.emplace_back(c);
  }
  for (const Ref<Component>& ref : due) {
    Component* c = ref.Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    auto* skeleton = dynamic_cast<IAnimatedSkeleton*>(c);
    if (skeleton == nullptr) continue;
    skeleton->StepAnimation(skeleton->UsesUnscaledTime() ? unscaledDeltaTime : deltaTime);
  }
}

size_t SkeletonAnimationSystem::CountIn(const Scene& scene) {
  return static_cast<size_t>(std::count_if(Registry().begin(), Registry().end(),
                                           [&](Component* c) { return &c->gameObject().scene() == &scene; }));
}

void SkeletonAnimationSystem::Add(Component& skeleton) {
  auto& r = Registry();
  // A second Add is ignored, since a duplicate would be stepped twice per frame.
  if (std::find(r.begin(), r.end(), &skeleton) == r.end()) r.push_back(&skeleton);
}

void SkeletonAnimationSystem::Remove(Component& skeleton) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), &skeleton), r.end());
}

}  // namespace engine

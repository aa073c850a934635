#pragma once
// A doll-sized skeleton: 60 bones in a few limbs, 150 slots with regions, and an idle animation
// that rotates and moves 55 of the bones and tints a handful of slots.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/skeleton/SkeletonBuilder.h"

namespace engine::bench {

inline constexpr int kBones = 60;
inline constexpr int kSlots = 150;
inline constexpr int kAnimatedBones = 55;

inline std::shared_ptr<const SkeletonData> MakeDoll() {
  SkeletonBuilder b;
  b.AddBone("b0");
  for (int i = 1; i < kBones; ++i) {
    // Six chains of ten bones hanging off the root, like limbs, hair and dress layers.
    const int parent = i % 10 == 1 ? 0 : i - 1;
    b.AddBone("b" + std::to_string(i), "b" + std::to_string(parent), {.x = 8, .y = 2, .rotation = 5});
  }
  for (int i = 0; i < kSlots; ++i) {
    const std::string slot = "s" + std::to_string(i);
    b.AddSlot(slot, "b" + std::to_string(i % kBones), Color::White(), slot + "_a");
    b.AddRegion(slot, {.name = slot + "_a", .x = 3, .rotation = 10, .width = 24, .height = 30});
    b.AddRegion(slot, {.name = slot + "_b", .width = 20, .height = 20});
  }
  AnimationBuilder idle = b.AddAnimation("idle", 2.0f);
  for (int i = 0; i < kAnimatedBones; ++i) {
    const std::string bone = "b" + std::to_string(i + 1);
    idle.Rotate(bone, {{0, 0}, {0.5f, 12}, {1, -8, Curve::Bezier(0.25f, 0, 0.75f, 1)}, {1.5f, 4}, {2, 0}});
    idle.Translate(bone, {{0, 0, 0}, {1, 1, 2}, {2, 0, 0}});
  }
  for (int i = 0; i < 10; ++i) {
    idle.Tint("s" + std::to_string(i * 15), {{0, Color::White()}, {1, {1, 0.8f, 0.8f, 1}}, {2, Color::White()}});
  }
  idle.Attachment("s3", {{0, "s3_a"}, {1, "s3_b"}});
  SkeletonDataResult result = b.Build();
  if (!result) throw std::runtime_error(result.error);
  return result.data;
}

}  // namespace engine::bench

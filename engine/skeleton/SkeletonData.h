#pragma once
// Immutable data of a skeleton, loaded once and shared (std::shared_ptr<const SkeletonData>) by every
// Skeleton and AnimationState made from it. Built only through SkeletonBuilder or SkeletonJson, which
// resolve names to indices and check them, so the runtime never meets a dangling reference.
//
// Coordinates: y points up, rotations are degrees counter-clockwise. Bones are listed parents first;
// slots are listed in draw order (first drawn first, so later slots cover earlier ones).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  ///< Index of the parent bone (always lower than this bone's), -1 for a root.
  float x = 0, y = 0;
  float rotation = 0;  ///< Degrees.
  float scaleX = 1, scaleY = 1;
  bool operator==(const BoneData&) const = default;
};

/// A textured rectangle placed on a slot's bone. The renderer maps `region` to an atlas sprite.
struct RegionAttachment {
  std::string name;
  std::string region;  ///< Atlas region name; the builder fills in `name` when left empty.
  float x = 0, y = 0;  ///< Centre of the rectangle in bone space.
  float rotation = 0;  ///< Degrees.
  float scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
  Color color = Color::White();
  /// Corners in bone space (bottom-left, bottom-right, top-right, top-left), computed by the builder.
  Vec2 corners[4];
  bool operator==(const RegionAttachment&) const = default;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color = Color::White();
  std::string attachmentName;  ///< Setup attachment; empty when the slot starts empty.
  int attachment = -1;         ///< Index of the setup attachment in `attachments`, -1 for none.
  std::vector<RegionAttachment> attachments;

  /// Index of the attachment with this name, -1 when the slot has none by that name.
  int FindAttachment(std::string_view attachmentName) const;
  bool operator==(const SlotData& o) const {
    return name == o.name && bone == o.bone && color == o.color && attachmentName == o.attachmentName &&
           attachment == o.attachment && attachments == o.attachments;
  }
};

/// A named event and the values its keys carry unless they override them.
struct EventData {
  std::string name;
  std::string stringValue;
  int intValue = 0;
  float floatValue = 0;
  bool operator==(const EventData&) const = default;
};

class SkeletonData {
 public:
  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }
  const std::vector<EventData>& Events() const { return events_; }
  const std::vector<Animation>& Animations() const { return animations_; }
  /// Animation names in the order they were defined.
  std::vector<std::string> AnimationNames() const;

  /// Index lookups by exact, case-sensitive name; -1 when there is none.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindEvent(std::string_view name) const;
  /// The animation with this name, or nullptr.
  const Animation* FindAnimation(std::string_view name) const;

  /// Compares the content (not the lookup tables).
  bool operator==(const SkeletonData& o) const {
    return bones_ == o.bones_ && slots_ == o.slots_ && events_ == o.events_ && animations_ == o.animations_;
  }

 private:
  friend class SkeletonBuilder;
  friend class AnimationBuilder;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
  static int Lookup(const NameIndex& index, std::string_view name);

  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<EventData> events_;
  std::vector<Animation> animations_;
  NameIndex boneIndex_, slotIndex_, eventIndex_, animationIndex_;
};

}  // namespace engine

#pragma once
// A skeleton instance: one per shown object, holding the pose and the slot state over shared,
// immutable SkeletonData. The usual frame: AnimationState::Update, AnimationState::Apply,
// Skeleton::UpdateWorldTransform, then the renderer reads CollectDrawItems.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

/// One textured quad to draw, in draw order. Texture coordinates are the renderer's business: it
/// maps `region` to an atlas sprite (and may cache that per `attachment`, which stays valid as long
/// as the skeleton data does).
struct DrawItem {
  std::string_view region;
  const RegionAttachment* attachment = nullptr;
  int slot = 0;  ///< Index in Skeleton::Slots().
  /// Skeleton-space corners matching the attachment's bottom-left, bottom-right, top-right, top-left.
  Vec2 corners[4];
  /// Skeleton colour x slot colour x attachment colour.
  Color color;
};

class Skeleton {
 public:
  /// The skeleton starts in its setup pose with world transforms already computed.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  /// Slots in draw order.
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  const Slot* FindSlot(std::string_view name) const;

  /// Shows the named attachment on the named slot. Returns false, changing nothing, when the slot or
  /// the slot's attachment is unknown.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
  /// Empties the named slot; false when there is no such slot.
  bool ClearAttachment(std::string_view slotName);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  /// Setup colour and setup attachment of every slot.
  void SetSlotsToSetupPose();

  /// Recomputes every bone's world transform from the local poses (parents first).
  void UpdateWorldTransform();

  /// Tint multiplied into every slot's colour.
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  /// Mirrors the skeleton about its origin (a scale of -1 on that axis), effective at the next
  /// UpdateWorldTransform.
  void SetFlipX(bool flip) { flipX_ = flip; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  bool FlipX() const { return flipX_; }
  bool FlipY() const { return flipY_; }

  /// Skeleton-space box around the corners of every shown attachment (from the last
  /// UpdateWorldTransform); nothing when no slot shows an attachment.
  std::optional<Rect> Bounds() const;
  /// Replaces the contents of `out` with one item per slot showing an attachment, in draw order.
  void CollectDrawItems(std::vector<DrawItem>& out) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine

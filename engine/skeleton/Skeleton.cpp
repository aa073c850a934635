/*
 * Builds the bones and slots of one instance from shared data and turns local bone poses into
 * world transforms, a bounding box and draw quads. Both vectors keep the data's order, so an index
 * found in the data addresses them directly. Bounds and CollectDrawItems use the world transforms
 * as last computed, so a changed bone pose shows there only after UpdateWorldTransform.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

namespace engine {

// Each Bone keeps a pointer to its BoneData, so the data has to outlive the bones; holding a share
// of it in data_ ensures that.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.reserve(data_->Bones().size());
  for (const BoneData& bone : data_->Bones()) bones_.emplace_back(bone);
  slots_.reserve(data_->Slots().size());
  for (const SlotData& slot : data_->Slots()) slots_.emplace_back(slot);
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int index = data_->FindBone(name);
  return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int index = data_->FindSlot(name);
  return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
  const int index = data_->FindSlot(name);
  return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  return slot != nullptr && slot->SetAttachment(attachmentName);
}

bool Skeleton::ClearAttachment(std::string_view slotName) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) return false;
  slot->ClearAttachment();
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& slot : slots_) slot.SetToSetupPose();
}

// The local matrix scales, then rotates, then translates: at 90 degrees with scaleX 2, the point
// (1, 0) lands at (0, 2) plus the bone's x and y. Flips sit in the root matrix, the parent of
// parentless bones, so they mirror positions as well as axes.
void Skeleton::UpdateWorldTransform() {
  const Affine2 root{flipX_ ? -1.0f : 1.0f, 0, 0, flipY_ ? -1.0f : 1.0f, 0, 0};
  for (Bone& bone : bones_) {
    const float c = std::cos(bone.rotation * kDegToRad), s = std::sin(bone.rotation * kDegToRad);
    const Affine2 local{c * bone.scaleX, -s * bone.scaleY, s * bone.scaleX, c * bone.scaleY, bone.x, bone.y};
    // Parents come first in the list, so the parent's world transform is already this frame's.
    const Affine2& parent = bone.Parent() < 0 ? root : bones_[static_cast<size_t>(bone.Parent())].world_;
    bone.world_ = parent * local;
  }
}

std::optional<Rect> Skeleton::Bounds() const {
  // The limits start inverted so that the first corner replaces them. All corners are tested
  // because rotation or a flip can make a different one the extreme.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  bool any = false;
  for (const Slot& slot : slots_) {
    const RegionAttachment* attachment = slot.Attachment();
    if (attachment == nullptr) continue;
    const Affine2& world = bones_[static_cast<size_t>(slot.BoneIndex())].World();
    for (const Vec2& corner : attachment->corners) {
      const Vec2 p = world.Apply(corner);
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return Rect::MinMax({minX, minY}, {maxX, maxY});
}

void Skeleton::CollectDrawItems(std::vector<DrawItem>& out) const {
  out.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    const RegionAttachment* attachment = slot.Attachment();
    if (attachment == nullptr) continue;
    const Affine2& world = bones_[static_cast<size_t>(slot.BoneIndex())].World();
    DrawItem& item = out.emplace_back();
    item.region = attachment->region;
    item.attachment = attachment;
    // Stored because empty slots are skipped: with slot 0 empty, slot 1 becomes item 0.
    item.slot = static_cast<int>(i);
    for (int c = 0; c < 4; ++c) item.corners[c] = world.Apply(attachment->corners[c]);
    item.color = color_ * slot.GetColor() * attachment->color;
  }
}

}  // namespace engine

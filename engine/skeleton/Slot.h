#pragma once
// Per-instance state of one slot: its colour and the attachment it currently shows.

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Slot {
 public:
  explicit Slot(const SlotData& data) : data_(&data) { SetToSetupPose(); }

  const SlotData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  /// Index of the slot's bone in Skeleton::Bones().
  int BoneIndex() const { return data_->bone; }

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  /// The attachment shown, or nullptr when the slot is empty.
  const RegionAttachment* Attachment() const {
    return attachment_ < 0 ? nullptr : &data_->attachments[static_cast<size_t>(attachment_)];
  }
  /// Index into Data().attachments, -1 when empty.
  int AttachmentIndex() const { return attachment_; }
  /// Whether the slot currently shows an attachment.
  bool HasAttachment() const { return attachment_ >= 0; }
  /// Shows the slot's attachment of this name. Returns false (and changes nothing) when the slot
  /// has no attachment by that name.
  bool SetAttachment(std::string_view attachmentName) {
    const int index = data_->FindAttachment(attachmentName);
    if (index < 0) return false;
    attachment_ = index;
    return true;
  }
  /// Shows the attachment at this index of Data().attachments; -1 (or any invalid index) empties the slot.
  void SetAttachmentIndex(int index) {
    attachment_ = index >= 0 && static_cast<size_t>(index) < data_->attachments.size() ? index : -1;
  }
  void ClearAttachment() { attachment_ = -1; }

  void SetToSetupPose() {
    color_ = data_->color;
    attachment_ = data_->attachment;
  }

 private:
  const SlotData* data_;
  Color color_;
  int attachment_ = -1;
};

}  // namespace engine

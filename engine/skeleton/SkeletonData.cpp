/*
 * Answers name lookups on finished skeleton data. Bones, slots, events and animations go through
 * hash tables filled by the builder, while a slot's attachments are searched in order.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

int SlotData::FindAttachment(std::string_view attachmentName) const {
  for (size_t i = 0; i < attachments.size(); ++i) {
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
  std::vector<std::string> names;
  names.reserve(animations_.size());
  for (const Animation& animation : animations_) names.push_back(animation.Name());
  return names;
}

int SkeletonData::Lookup(const NameIndex& index, std::string_view name) {
  // The table's hash and comparison accept a string_view, so no temporary string is built for the
  // search.
  const auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}

int SkeletonData::FindBone(std::string_view name) const { return Lookup(boneIndex_, name); }
int SkeletonData::FindSlot(std::string_view name) const { return Lookup(slotIndex_, name); }
int SkeletonData::FindEvent(std::string_view name) const { return Lookup(eventIndex_, name); }

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const int index = Lookup(animationIndex_, name);
  // The pointer refers into this object's own list, so the caller must keep the SkeletonData alive
  // while using it.
  return index < 0 ? nullptr : &animations_[static_cast<size_t>(index)];
}

}  // namespace engine

/*
 * Owns one skeleton and its animation state, and steps, poses and draws them from shared data.
 * Build replaces both objects and sizes a sprite cache, Step advances and applies the animation,
 * and SpriteFor fills the cache on demand. A callback inside Step may call Build, so objects
 * replaced during a step are parked and freed when the outermost step ends.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

void SkeletonPlayer::Build(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlas) {
  // The old state's Update is still on the call stack here, so destroying it now would leave that
  // call running on a dead object.
  if (stepping_ > 0) {
    if (skeleton_) parkedSkeletons_.push_back(std::move(skeleton_));
    if (state_) parkedStates_.push_back(std::move(state_));
  }
  skeleton_.reset();
  state_.reset();
  data_ = std::move(data);
  slotOffsets_.clear();
  if (data_) {
    skeleton_ = std::make_unique<engine::Skeleton>(data_);
    state_ = std::make_unique<engine::AnimationState>(data_);
    // Gives each slot its start in one flat sprite cache: slots with 2, 0 and 3 attachments get
    // offsets 0, 2 and 2, and SetAtlas makes 2 + 3 = 5 entries.
    size_t offset = 0;
    for (const SlotData& slot : data_->Slots()) {
      slotOffsets_.push_back(offset);
      offset += slot.attachments.size();
    }
  }
  SetAtlas(std::move(atlas));
}

void SkeletonPlayer::SetAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
  atlas_ = std::move(atlas);
  sprites_.assign(slotOffsets_.empty() ? 0 : slotOffsets_.back() + data_->Slots().back().attachments.size(), {});
}

void SkeletonPlayer::Step(float dt) {
  if (!state_) return;
  // Remembered to detect a rebuild. A replaced state stays parked, so the new one cannot reuse its
  // address.
  engine::AnimationState* state = state_.get();
  ++stepping_;
  state->Update(dt);
  --stepping_;
  // A callback may have rebuilt the player: the new skeleton is already in its setup pose.
  if (state == state_.get()) {
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
  }
  if (stepping_ == 0) {
    parkedStates_.clear();
    parkedSkeletons_.clear();
  }
}

TrackEntry& SkeletonPlayer::SetLoopingAnimation(std::string_view name) {
  if (!state_) throw std::logic_error("SetLoopingAnimation: no skeleton data is set");
  if (data_->FindAnimation(name) == nullptr) {
    throw std::invalid_argument("The skeleton has no animation '" + std::string(name) + "'");
  }
  return *state_->SetAnimation(0, name, true);
}

float SkeletonPlayer::CurrentAnimationDuration() const {
  if (!state_) return 0;
  const TrackEntry* entry = state_->GetCurrent(0);
  return entry ? entry->AnimationEnd() : 0;
}

const std::vector<DrawItem>& SkeletonPlayer::CollectDrawItems() {
  if (skeleton_) {
    skeleton_->CollectDrawItems(items_);
  } else {
    items_.clear();
  }
  return items_;
}

const Sprite* SkeletonPlayer::SpriteFor(const DrawItem& item) {
  if (!data_ || item.attachment == nullptr || item.slot < 0 || static_cast<size_t>(item.slot) >= slotOffsets_.size()) {
    return nullptr;
  }
  const SlotData& slot = data_->Slots()[static_cast<size_t>(item.slot)];
  // The attachment has to point into this slot's array: offset 2 and the second attachment give
  // entry 3.
  const size_t index = slotOffsets_[static_cast<size_t>(item.slot)] +
                       static_cast<size_t>(item.attachment - slot.attachments.data());
  CachedSprite& cached = sprites_[index];
  if (!cached.resolved) {
    // Set even when the lookup fails, so the warning appears once per entry until SetAtlas resets
    // the cache.
    cached.resolved = true;
    if (atlas_) cached.sprite = atlas_->GetSprite(item.region);
    if (!cached.sprite) {
      PlatformLog::Warning("Skeleton slot '" + slot.name + "': the atlas '" + (atlas_ ? atlas_->Name() : "") +
                           "' has no region '" + std::string(item.region) + "'");
    }
  }
  if (!cached.sprite || cached.sprite->IsDestroyed()) return nullptr;
  return cached.sprite.get();
}

void SkeletonPlayer::BuildAndPose(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SpriteAtlas> atlas,
                                  const std::string& animation, bool loop) {
  Build(std::move(data), std::move(atlas));
  if (!IsValid()) return;
  if (!animation.empty()) state_->SetAnimation(0, animation, loop);
  // Applied without a time step, so the world transforms are ready before the first Step.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

}  // namespace engine

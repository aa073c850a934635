#pragma once
// Builds SkeletonData in code (the content generator, tests) and is what the JSON reader drives.
// Names are checked as they come in: bones before the slots and children that use them, slots and
// events before the animations that key them. Attachment names (setup and keyed) are resolved in
// Build, so regions may be added in any order. The first mistake is kept and returned by Build;
// later calls do nothing once a mistake is recorded.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Either shared data or the text of what is wrong with the input.
struct SkeletonDataResult {
  std::shared_ptr<const SkeletonData> data;
  std::string error;
  explicit operator bool() const { return data != nullptr; }
};

class SkeletonBuilder;

/// Setup pose of a bone relative to its parent (rotation in degrees).
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// Adds timelines to one animation of a SkeletonBuilder; valid while the builder lives.
class AnimationBuilder {
 public:
  /// Values an event key carries instead of its event's defaults.
  struct EventValues {
    std::optional<std::string> stringValue;
    std::optional<int> intValue;
    std::optional<float> floatValue;
  };

  AnimationBuilder& Rotate(std::string_view bone, std::vector<FloatKey> keys);
  AnimationBuilder& Translate(std::string_view bone, std::vector<Vec2Key> keys);
  AnimationBuilder& Scale(std::string_view bone, std::vector<Vec2Key> keys);
  /// Key names are the slot's attachment names; an empty name clears the slot.
  AnimationBuilder& Attachment(std::string_view slot, std::vector<AttachmentKey> keys);
  AnimationBuilder& Tint(std::string_view slot, std::vector<ColorKey> keys);
  AnimationBuilder& Event(float time, std::string_view event, EventValues values = {});

 private:
  friend class SkeletonBuilder;
  AnimationBuilder(SkeletonBuilder& owner, size_t index) : owner_(owner), index_(index) {}
  Animation& Target();
  bool CheckTimes(std::string_view what, std::string_view target, const std::vector<float>& times);
  template <class Key>
  bool CheckKeys(std::string_view what, std::string_view target, const std::vector<Key>& keys);

  SkeletonBuilder& owner_;
  size_t index_;
};

class SkeletonBuilder {
 public:
  SkeletonBuilder();
  ~SkeletonBuilder();
  SkeletonBuilder(const SkeletonBuilder&) = delete;
  SkeletonBuilder& operator=(const SkeletonBuilder&) = delete;

  /// An empty parent makes a root bone; a named parent must have been added already.
  SkeletonBuilder& AddBone(std::string name, std::string_view parent = {}, BonePose pose = {});
  /// Slots draw in the order they are added. `attachment` names the setup attachment (empty: none).
  SkeletonBuilder& AddSlot(std::string name, std::string_view bone, Color color = Color::White(),
                           std::string attachment = {});
  /// Adds a region attachment to a slot; an empty `region.region` means "same as the name".
  SkeletonBuilder& AddRegion(std::string_view slot, RegionAttachment region);
  SkeletonBuilder& AddEvent(EventData event);
  /// Without a duration the animation lasts until its last key.
  AnimationBuilder AddAnimation(std::string name, std::optional<float> duration = std::nullopt);

  /// Finishes the data; call once. Returns the first mistake met if there was one.
  SkeletonDataResult Build();
  /// The first mistake recorded so far (empty while all is well).
  const std::string& Error() const { return error_; }
  /// Records a mistake found by a caller (the JSON reader), unless one is already recorded.
  void Fail(std::string message);
  bool Failed() const { return !error_.empty(); }

 private:
  friend class AnimationBuilder;
  std::unique_ptr<SkeletonData> data_;
  std::vector<bool> explicitDuration_;
  std::string error_;
};

}  // namespace engine

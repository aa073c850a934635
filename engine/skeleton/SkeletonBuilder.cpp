/*
 * Collects bones, slots, regions, events and animations into a SkeletonData, checking them on
 * entry and turning names into indices. The Add methods and the timeline methods of
 * AnimationBuilder write into the same data_ and report through the same Fail, so one mistake
 * stops further additions on both classes. Build comes last: it resolves attachment names, sorts
 * events, settles durations and hands the finished data over as shared and const.
 */
#include "engine/skeleton/SkeletonBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Unit(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }
bool ColorOk(const Color& c) { return Unit(c.r) && Unit(c.g) && Unit(c.b) && Unit(c.a); }
bool CurveOk(const Curve& c) {
  // The x values are held to [0, 1], while y just has to be finite, so a curve may overshoot its
  // key values.
  return c.kind != Curve::Kind::Bezier || (Unit(c.x1) && Unit(c.x2) && Finite(c.y1) && Finite(c.y2));
}

bool KeyValuesOk(const FloatKey& k) { return Finite(k.value) && CurveOk(k.curve); }
bool KeyValuesOk(const Vec2Key& k) { return Finite(k.x) && Finite(k.y) && CurveOk(k.curve); }
bool KeyValuesOk(const ColorKey& k) { return ColorOk(k.color) && CurveOk(k.curve); }
// Nothing can be checked here: the names are resolved in Build, once the slot's regions are known.
bool KeyValuesOk(const AttachmentKey&) { return true; }

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Scales, then rotates, then moves the rectangle around its centre. With width 20, height 10,
// scale 1, rotation 90 and centre (5, 0), the bottom-left corner starts at (-10, -5) and ends at
// about (10, -10).
void ComputeCorners(RegionAttachment& r) {
  const float hw = r.width * r.scaleX * 0.5f, hh = r.height * r.scaleY * 0.5f;
  const float c = std::cos(r.rotation * kDegToRad), s = std::sin(r.rotation * kDegToRad);
  const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i) {
    r.corners[i] = {r.x + c * local[i].x - s * local[i].y, r.y + s * local[i].x + c * local[i].y};
  }
}

// Reads just the last key, so the keys must already be in ascending time. An empty list leaves
// `last` as it was.
template <class Key>
float LastTime(const std::vector<Key>& keys, float last) {
  return keys.empty() ? last : std::max(last, keys.back().time);
}

}  // namespace

SkeletonBuilder::SkeletonBuilder() : data_(std::make_unique<SkeletonData>()) {}
SkeletonBuilder::~SkeletonBuilder() = default;

void SkeletonBuilder::Fail(std::string message) {
  // Failed() tests whether error_ is empty, so an empty message is replaced by a text; otherwise
  // the mistake would go unnoticed.
  if (error_.empty()) error_ = message.empty() ? "invalid skeleton" : std::move(message);
}

SkeletonBuilder& SkeletonBuilder::AddBone(std::string name, std::string_view parent, BonePose pose) {
  if (Failed()) return *this;
  // Fail returns nothing; the comma expression records the mistake and then yields *this for the
  // return. The same form is used throughout these methods.
  if (name.empty()) return Fail("a bone has an empty name"), *this;
  if (data_->FindBone(name) >= 0) return Fail("bone " + Quote(name) + " is defined twice"), *this;
  int parentIndex = -1;
  if (!parent.empty()) {
    // The lookup sees just the bones added so far. That gives a parent a lower index than its
    // children and rules out cycles, including a bone naming itself as parent.
    parentIndex = data_->FindBone(parent);
    if (parentIndex < 0) {
      return Fail("bone " + Quote(name) + ": unknown parent bone " + Quote(parent) +
                  " (parents must come before their children)"),
             *this;
    }
  }
  if (!Finite(pose.x) || !Finite(pose.y) || !Finite(pose.rotation) || !Finite(pose.scaleX) || !Finite(pose.scaleY)) {
    return Fail("bone " + Quote(name) + ": pose values must be finite numbers"), *this;
  }
  // The size before the push is the new bone's index, so the third bone gets 2. The map takes its
  // copy of the name first because the next line moves it away.
  data_->boneIndex_.emplace(name, static_cast<int>(data_->bones_.size()));
  data_->bones_.push_back({std::move(name), parentIndex, pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY});
  return *this;
}

SkeletonBuilder& SkeletonBuilder::AddSlot(std::string name, std::string_view bone, Color color,
                                          std::string attachment) {
  if (Failed()) return *this;
  if (name.empty()) return Fail("a slot has an empty name"), *this;
  if (data_->FindSlot(name) >= 0) return Fail("slot " + Quote(name) + " is defined twice"), *this;
  const int boneIndex = data_->FindBone(bone);
  if (boneIndex < 0) return Fail("slot " + Quote(name) + ": unknown bone " + Quote(bone)), *this;
  if (!ColorOk(color)) return Fail("slot " + Quote(name) + ": colour channels must lie in [0, 1]"), *this;
  SlotData slot;
  slot.name = std::move(name);
  slot.bone = boneIndex;
  slot.color = color;
  // Just the name is stored here, because the slot has no regions yet; Build fills in the index.
  slot.attachmentName = std::move(attachment);
  data_->slotIndex_.emplace(slot.name, static_cast<int>(data_->slots_.size()));
  data_->slots_.push_back(std::move(slot));
  return *this;
}

SkeletonBuilder& SkeletonBuilder::AddRegion(std::string_view slot, RegionAttachment region) {
  if (Failed()) return *this;
  const int slotIndex = data_->FindSlot(slot);
  if (slotIndex < 0) return Fail("region " + Quote(region.name) + ": unknown slot " + Quote(slot)), *this;
  SlotData& target = data_->slots_[static_cast<size_t>(slotIndex)];
  const std::string where = "slot " + Quote(slot) + " region " + Quote(region.name);
  if (region.name.empty()) return Fail("slot " + Quote(slot) + ": a region has an empty name"), *this;
  if (target.FindAttachment(region.name) >= 0) return Fail(where + " is defined twice"), *this;
  if (!Finite(region.x) || !Finite(region.y) || !Finite(region.rotation) || !Finite(region.scaleX) ||
      !Finite(region.scaleY) || !Finite(region.width) || !Finite(region.height)) {
    return Fail(where + ": placement values must be finite numbers"), *this;
  }
  // Size must not be negative, but scale may be, which mirrors the region.
  if (region.width < 0 || region.height < 0) return Fail(where + ": size must not be negative"), *this;
  if (!ColorOk(region.color)) return Fail(where + ": colour channels must lie in [0, 1]"), *this;
  if (region.region.empty()) region.region = region.name;
  // Overwrites whatever corners the caller passed in, so they agree with the placement values just
  // checked.
  ComputeCorners(region);
  target.attachments.push_back(std::move(region));
  return *this;
}

SkeletonBuilder& SkeletonBuilder::AddEvent(EventData event) {
  if (Failed()) return *this;
  if (event.name.empty()) return Fail("an event has an empty name"), *this;
  if (data_->FindEvent(event.name) >= 0) return Fail("event " + Quote(event.name) + " is defined twice"), *this;
  if (!Finite(event.floatValue)) return Fail("event " + Quote(event.name) + ": float must be finite"), *this;
  // The name has to be copied into the index before the event is moved into the list.
  data_->eventIndex_.emplace(event.name, static_cast<int>(data_->events_.size()));
  data_->events_.push_back(std::move(event));
  return *this;
}

AnimationBuilder SkeletonBuilder::AddAnimation(std::string name, std::optional<float> duration) {
  // The animation is added even when it is wrong so the returned builder always has a target;
  // Build reports the mistake anyway.
  if (!Failed()) {
    if (name.empty()) {
      Fail("an animation has an empty name");
    } else if (data_->animationIndex_.count(name) != 0) {
      Fail("animation " + Quote(name) + " is defined twice");
    } else if (duration && (!Finite(*duration) || *duration < 0)) {
      Fail("animation " + Quote(name) + ": duration must be a finite number of seconds, not negative");
    }
  }
  // Taken before the append, this index is the animation's position in both animations_ and
  // explicitDuration_, which must grow together.
  const size_t index = data_->animations_.size();
  if (!Failed()) data_->animationIndex_.emplace(name, static_cast<int>(index));
  data_->animations_.emplace_back(std::move(name), duration.value_or(0.0f));
  // A missing duration is stored as 0, the same as an explicit 0, so this flag is what lets Build
  // tell the two apart.
  explicitDuration_.push_back(duration.has_value());
  return AnimationBuilder(*this, index);
}

SkeletonDataResult SkeletonBuilder::Build() {
  // A successful Build moves data_ out, which is what this detects. After a failed Build data_ is
  // still here, and calling again returns the same first error.
  if (!data_) return {nullptr, "the builder was already used"};
  for (SlotData& slot : data_->slots_) {
    if (slot.attachmentName.empty()) continue;
    // Regions can be added after the slot that names them, so the setup attachment can be looked
    // up no earlier than this.
    slot.attachment = slot.FindAttachment(slot.attachmentName);
    if (slot.attachment < 0) {
      Fail("slot " + Quote(slot.name) + ": setup attachment " + Quote(slot.attachmentName) +
           " is not one of its regions");
    }
  }
  for (size_t a = 0; a < data_->animations_.size() && !Failed(); ++a) {
    Animation& animation = data_->animations_[a];
    const std::string where = "animation " + Quote(animation.name_);
    for (AttachmentTimeline& tl : animation.attachments_) {
      const SlotData& slot = data_->slots_[static_cast<size_t>(tl.slot)];
      for (AttachmentKey& key : tl.keys) {
        // An empty name becomes -1, which clears the slot. A failed lookup also gives -1, so the
        // check below must look at the name as well to tell a deliberate clear from a mistake.
        key.attachment = key.name.empty() ? -1 : slot.FindAttachment(key.name);
        if (!key.name.empty() && key.attachment < 0) {
          Fail(where + ": slot " + Quote(slot.name) + " has no region " + Quote(key.name));
        }
      }
    }
    // Events are added one at a time in whatever order the caller likes, whereas the other
    // timelines were checked as ascending on entry. The stable sort keeps events at equal times in
    // the order they were added, and it must run before LastTime reads the final event.
    std::stable_sort(animation.events_.begin(), animation.events_.end(),
                     [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    float last = 0;
    for (const auto& tl : animation.rotations_) last = LastTime(tl.keys, last);
    for (const auto& tl : animation.translations_) last = LastTime(tl.keys, last);
    for (const auto& tl : animation.scales_) last = LastTime(tl.keys, last);
    for (const auto& tl : animation.attachments_) last = LastTime(tl.keys, last);
    for (const auto& tl : animation.colors_) last = LastTime(tl.keys, last);
    last = LastTime(animation.events_, last);
    // With a last rotation key at 1.5 s and a last event at 2 s, `last` is 2. Without a given
    // duration the animation lasts 2 s; a given 3 s is kept, leaving a hold after the last key; a
    // given 1.8 s is an error.
    if (!explicitDuration_[a]) {
      animation.duration_ = last;
    } else if (last > animation.duration_) {
      Fail(where + ": a key at " + std::to_string(last) + " s lies past the duration of " +
           std::to_string(animation.duration_) + " s");
    }
  }
  if (Failed()) return {nullptr, error_};
  // Ownership passes to a shared pointer to const, so nothing can be added to the data through
  // this builder afterwards.
  SkeletonDataResult result{std::shared_ptr<const SkeletonData>(std::move(data_)), {}};
  return result;
}

// Looks the animation up by index on each call. Adding another animation can reallocate the
// vector, which would leave a stored reference dangling.
Animation& AnimationBuilder::Target() { return owner_.data_->animations_[index_]; }

// Records the first bad key and returns false, so that the caller does not store the list. Equal
// times are accepted: 0, 0.5, 0.5, 1 passes, while 0, 0.5, 0.2 fails. The overload of KeyValuesOk
// that fits the key type checks the values.
template <class Key>
bool AnimationBuilder::CheckKeys(std::string_view what, std::string_view target, const std::vector<Key>& keys) {
  const std::string where = "animation " + Quote(Target().name_) + ": " + std::string(what) + " of " + Quote(target);
  if (keys.empty()) return owner_.Fail(where + " has no keys"), false;
  float previous = 0;
  for (const Key& key : keys) {
    if (!Finite(key.time) || key.time < 0) return owner_.Fail(where + ": key times must not be negative"), false;
    if (key.time < previous) return owner_.Fail(where + ": keys must be in ascending time"), false;
    if (!KeyValuesOk(key)) return owner_.Fail(where + ": a key has a value out of range"), false;
    previous = key.time;
  }
  return true;
}

// The bone must already exist, and an animation holds at most one rotation timeline per bone. The
// whole key list therefore has to come in one call; a second call for the same bone is a mistake
// even if its keys are later in time. The other timeline methods follow the same pattern with
// their own lists.
AnimationBuilder& AnimationBuilder::Rotate(std::string_view bone, std::vector<FloatKey> keys) {
  if (owner_.Failed()) return *this;
  const int index = owner_.data_->FindBone(bone);
  auto& list = Target().rotations_;
  const std::string where = "animation " + Quote(Target().name_) + ": rotation";
  if (index < 0) return owner_.Fail(where + " of unknown bone " + Quote(bone)), *this;
  if (std::any_of(list.begin(), list.end(), [&](const RotateTimeline& t) { return t.bone == index; })) {
    return owner_.Fail(where + " of bone " + Quote(bone) + " is keyed twice"), *this;
  }
  if (CheckKeys("rotation", bone, keys)) list.push_back({index, std::move(keys)});
  return *this;
}

AnimationBuilder& AnimationBuilder::Translate(std::string_view bone, std::vector<Vec2Key> keys) {
  if (owner_.Failed()) return *this;
  const int index = owner_.data_->FindBone(bone);
  // Translation has its own list, so a bone that is already rotated or scaled in this animation
  // can still be translated.
  auto& list = Target().translations_;
  const std::string where = "animation " + Quote(Target().name_) + ": translation";
  if (index < 0) return owner_.Fail(where + " of unknown bone " + Quote(bone)), *this;
  if (std::any_of(list.begin(), list.end(), [&](const Vec2Timeline& t) { return t.bone == index; })) {
    return owner_.Fail(where + " of bone " + Quote(bone) + " is keyed twice"), *this;
  }
  if (CheckKeys("translation", bone, keys)) list.push_back({index, std::move(keys)});
  return *this;
}

AnimationBuilder& AnimationBuilder::Scale(std::string_view bone, std::vector<Vec2Key> keys) {
  if (owner_.Failed()) return *this;
  const int index = owner_.data_->FindBone(bone);
  auto& list = Target().scales_;
  const std::string where = "animation " + Quote(Target().name_) + ": scale";
  if (index < 0) return owner_.Fail(where + " of unknown bone " + Quote(bone)), *this;
  if (std::any_of(list.begin(), list.end(), [&](const Vec2Timeline& t) { return t.bone == index; })) {
    return owner_.Fail(where + " of bone " + Quote(bone) + " is keyed twice"), *this;
  }
  if (CheckKeys("scale", bone, keys)) list.push_back({index, std::move(keys)});
  return *this;
}

// Checks the slot, the key times and the duplicate rule, but not the attachment names in the keys.
// A misspelt name shows up as an error from Build.
AnimationBuilder& AnimationBuilder::Attachment(std::string_view slot, std::vector<AttachmentKey> keys) {
  if (owner_.Failed()) return *this;
  const int index = owner_.data_->FindSlot(slot);
  auto& list = Target().attachments_;
  const std::string where = "animation " + Quote(Target().name_) + ": attachment";
  if (index < 0) return owner_.Fail(where + " of unknown slot " + Quote(slot)), *this;
  if (std::any_of(list.begin(), list.end(), [&](const AttachmentTimeline& t) { return t.slot == index; })) {
    return owner_.Fail(where + " of slot " + Quote(slot) + " is keyed twice"), *this;
  }
  if (CheckKeys("attachment", slot, keys)) list.push_back({index, std::move(keys)});
  return *this;
}

AnimationBuilder& AnimationBuilder::Tint(std::string_view slot, std::vector<ColorKey> keys) {
  if (owner_.Failed()) return *this;
  const int index = owner_.data_->FindSlot(slot);
  auto& list = Target().colors_;
  const std::string where = "animation " + Quote(Target().name_) + ": colour";
  if (index < 0) return owner_.Fail(where + " of unknown slot " + Quote(slot)), *this;
  if (std::any_of(list.begin(), list.end(), [&](const ColorTimeline& t) { return t.slot == index; })) {
    return owner_.Fail(where + " of slot " + Quote(slot) + " is keyed twice"), *this;
  }
  // CheckKeys also refuses colour channels outside [0, 1], the same range that slot and region
  // colours must meet.
  if (CheckKeys("colour", slot, keys)) list.push_back({index, std::move(keys)});
  return *this;
}

// Adds a single key per call, so the same event may fire several times in an animation, and calls
// need not follow time order.
AnimationBuilder& AnimationBuilder::Event(float time, std::string_view event, EventValues values) {
  if (owner_.Failed()) return *this;
  const std::string where = "animation " + Quote(Target().name_) + ": event";
  const int index = owner_.data_->FindEvent(event);
  if (index < 0) return owner_.Fail(where + " key names unknown event " + Quote(event)), *this;
  if (!Finite(time) || time < 0) return owner_.Fail(where + " " + Quote(event) + ": time must not be negative"), *this;
  if (values.floatValue && !Finite(*values.floatValue)) {
    return owner_.Fail(where + " " + Quote(event) + ": float must be finite"), *this;
  }
  const EventData& data = owner_.data_->events_[static_cast<size_t>(index)];
  // Defaults are merged in now, so the stored key is complete: if the event's intValue is 3 and
  // the key gives none, the key holds 3. An override is taken even when it equals 0 or an empty
  // string, because the optional tells set from unset.
  Target().events_.push_back({time, index, values.stringValue.value_or(data.stringValue),
                              values.intValue.value_or(data.intValue), values.floatValue.value_or(data.floatValue)});
  return *this;
}

}  // namespace engine

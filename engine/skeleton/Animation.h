#pragma once
// One named animation of a skeleton: keyed timelines for bones and slots, plus named events.
// Bone values are relative to the setup pose (rotation and translation are added, scale multiplies),
// so one animation plays on every doll built from the same bones whatever their proportions.
// Before a timeline's first key its property shows the setup value.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;

/// How a key moves towards the next one.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  /// Control points of a cubic bezier from (0, 0) to (1, 1); x1 and x2 lie in [0, 1].
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

  static constexpr Curve Linear() { return {}; }
  static constexpr Curve Stepped() { return {Kind::Stepped}; }
  static constexpr Curve Bezier(float x1, float y1, float x2, float y2) { return {Kind::Bezier, x1, y1, x2, y2}; }
  /// Maps the linear fraction t in [0, 1] between two keys to the interpolation fraction.
  float Apply(float t) const;
  bool operator==(const Curve&) const = default;
};

struct FloatKey {
  float time = 0;
  float value = 0;
  Curve curve;
  bool operator==(const FloatKey&) const = default;
};

struct Vec2Key {
  float time = 0;
  float x = 0, y = 0;
  Curve curve;
  bool operator==(const Vec2Key&) const = default;
};

struct ColorKey {
  float time = 0;
  Color color = Color::White();
  Curve curve;
  bool operator==(const ColorKey&) const = default;
};

/// Attachments switch at their key time; an empty name clears the slot.
struct AttachmentKey {
  float time = 0;
  std::string name;
  int attachment = -1;  ///< Index into the slot's attachments, -1 for none (resolved by the builder).
  bool operator==(const AttachmentKey&) const = default;
};

/// One firing of a named event; the values start as the event's defaults and may be overridden per key.
struct EventKey {
  float time = 0;
  int event = 0;  ///< Index into SkeletonData::Events().
  std::string stringValue;
  int intValue = 0;
  float floatValue = 0;
  bool operator==(const EventKey&) const = default;
};

/// Added to the bone's setup rotation (degrees, counter-clockwise). Values are interpolated as
/// written, so 0 to 360 is a full turn.
struct RotateTimeline {
  int bone = 0;
  std::vector<FloatKey> keys;
  bool operator==(const RotateTimeline&) const = default;
};

/// Translation (added to the setup position) or scale (multiplied into the setup scale).
struct Vec2Timeline {
  int bone = 0;
  std::vector<Vec2Key> keys;
  bool operator==(const Vec2Timeline&) const = default;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
  bool operator==(const AttachmentTimeline&) const = default;
};

/// Replaces the slot colour (it is not multiplied with the setup colour).
struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
  bool operator==(const ColorTimeline&) const = default;
};

class Animation {
 public:
  Animation() = default;
  Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

  const std::string& Name() const { return name_; }
  /// Length of one play in seconds (never negative).
  float Duration() const { return duration_; }

  const std::vector<RotateTimeline>& Rotations() const { return rotations_; }
  const std::vector<Vec2Timeline>& Translations() const { return translations_; }
  const std::vector<Vec2Timeline>& Scales() const { return scales_; }
  const std::vector<AttachmentTimeline>& Attachments() const { return attachments_; }
  const std::vector<ColorTimeline>& Colors() const { return colors_; }
  /// Events in ascending time.
  const std::vector<EventKey>& Events() const { return events_; }

  /// Poses the skeleton at this time in seconds (already wrapped into [0, Duration] by the caller).
  void Apply(Skeleton& skeleton, float time) const;
  /// Puts every property this animation keys back to its setup value.
  void ResetKeyedToSetup(Skeleton& skeleton) const;

  bool operator==(const Animation&) const = default;

 private:
  friend class SkeletonBuilder;
  friend class AnimationBuilder;

  std::string name_;
  float duration_ = 0;
  std::vector<RotateTimeline> rotations_;
  std::vector<Vec2Timeline> translations_;
  std::vector<Vec2Timeline> scales_;
  std::vector<AttachmentTimeline> attachments_;
  std::vector<ColorTimeline> colors_;
  std::vector<EventKey> events_;
};

}  // namespace engine

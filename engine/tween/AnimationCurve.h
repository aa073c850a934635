#pragma once
// Designer curves: keyframes joined by cubic Hermite segments. Used as tween eases and evaluated per
// frame by game code. The data is a plain struct so the content loader can read it from JSON.

#include <initializer_list>
#include <vector>

namespace engine {

/// One key: the curve passes through `value` at `time`; the tangents are slopes (value per second)
/// arriving at and leaving the key. An infinite tangent makes the segment a step (holds the value).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

/// What the curve does before its first key and after its last.
enum class CurveWrapMode {
  Clamp,     ///< hold the first / last value
  Loop,      ///< repeat the curve
  PingPong,  ///< repeat it, every other time backwards
};

/// Serialisable form of a curve: keys sorted by time, no two at the same time.
struct AnimationCurveData {
  std::vector<Keyframe> keys;
  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;
};

class AnimationCurve {
 public:
  /// An empty curve; it evaluates to 0.
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  /// Takes loaded data as it comes: keys are sorted; keys with a non-finite time or value and keys at
  /// a time already taken are dropped, NaN tangents become 0, each with a warning in the log.
  explicit AnimationCurve(AnimationCurveData data);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1) with flat tangents at both ends (slow in, slow out).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// A flat curve at `value` between t0 and t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  /// Value at `time` (seconds on the curve's own axis), wrapped outside the keys by the wrap modes.
  float Evaluate(float time) const;

  /// Adds a key; returns its index, or -1 (curve unchanged) when a key already sits at that time or
  /// the key is not finite.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  /// Replaces the key at `index` with `key` (new time and value), keeping the keys sorted; returns the
  /// key's new index, or -1 (curve unchanged) for a bad index, a non-finite key or a time taken by
  /// another key.
  int MoveKey(int index, Keyframe key);
  /// Removes the key at `index`; false for a bad index.
  bool RemoveKey(int index);

  const std::vector<Keyframe>& Keys() const { return data_.keys; }
  /// Number of keys.
  int Length() const { return static_cast<int>(data_.keys.size()); }
  /// Time of the first and last key (0 for an empty curve).
  float StartTime() const { return data_.keys.empty() ? 0 : data_.keys.front().time; }
  float EndTime() const { return data_.keys.empty() ? 0 : data_.keys.back().time; }

  CurveWrapMode PreWrapMode() const { return data_.preWrapMode; }
  CurveWrapMode PostWrapMode() const { return data_.postWrapMode; }
  void SetPreWrapMode(CurveWrapMode mode) { data_.preWrapMode = mode; }
  void SetPostWrapMode(CurveWrapMode mode) { data_.postWrapMode = mode; }

  /// The plain form, for saving.
  const AnimationCurveData& Data() const { return data_; }

 private:
  float WrapTime(float time) const;
  int InsertionIndex(float time) const;

  AnimationCurveData data_;
};

}  // namespace engine

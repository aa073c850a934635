/*
 * Builds, edits and samples keyframe curves. The constructor and the key editors all keep the keys
 * finite in time and value, in strictly increasing time order, which the binary searches and the
 * division in Hermite depend on. Evaluate first folds the time into the key range with WrapTime,
 * then finds the segment around it and blends its two keys with Hermite. Edits that would break
 * the order are refused and leave the curve as it was.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

bool IsUsable(const Keyframe& key) { return std::isfinite(key.time) && std::isfinite(key.value); }

bool TimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// std::fmod keeps the sign of x, so a negative remainder is moved up by one period: x = -0.5 with
// m = 2 gives 1.5.
float PositiveFmod(float x, float m) {
  const float r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  const float span = k1.time - k0.time;
  // Tangents are slopes per second while s runs from 0 to 1, so they are scaled by the segment
  // length. For keys (0, 0) and (2, 1) with slopes 0.5, both become 1 and time 1 gives 0.125 + 0.5
  // - 0.125 = 0.5.
  const float m0 = k0.outTangent * span;
  const float m1 = k1.inTangent * span;
  // A stepped tangent holds the left value until the next key.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
         (s3 - s2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(AnimationCurveData{std::vector<Keyframe>(keys)}) {}

AnimationCurve::AnimationCurve(AnimationCurveData data) {
  data_.preWrapMode = data.preWrapMode;
  data_.postWrapMode = data.postWrapMode;
  // The stable sort keeps keys with equal times in the order given, so the first usable one wins
  // below.
  std::stable_sort(data.keys.begin(), data.keys.end(), TimeLess);
  for (size_t i = 0; i < data.keys.size(); ++i) {
    Keyframe key = data.keys[i];
    if (!IsUsable(key)) {
      PlatformLog::Warning("AnimationCurve: dropped a key with a non-finite time or value");
      continue;
    }
    // Compares with the last key kept, not the last one read, so a key dropped for a bad value
    // does not block a good one at the same time.
    if (!data_.keys.empty() && data_.keys.back().time == key.time) {
      PlatformLog::Warning("AnimationCurve: dropped a second key at time " + std::to_string(key.time));
      continue;
    }
    // Only NaN is replaced; infinite tangents pass through because they mark steps.
    if (std::isnan(key.inTangent) || std::isnan(key.outTangent)) {
      PlatformLog::Warning("AnimationCurve: a NaN tangent at time " + std::to_string(key.time) + " was set to 0");
      if (std::isnan(key.inTangent)) key.inTangent = 0;
      if (std::isnan(key.outTangent)) key.outTangent = 0;
    }
    data_.keys.push_back(key);
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

float AnimationCurve::WrapTime(float time) const {
  const float start = StartTime();
  const float end = EndTime();
  const float length = end - start;
  const bool before = time < start;
  if (!before && time <= end) return time;
  const CurveWrapMode mode = before ? data_.preWrapMode : data_.postWrapMode;
  // A zero length must stop here, since the modes below would divide by it.
  if (mode == CurveWrapMode::Clamp || !(length > 0)) return before ? start : end;
  if (mode == CurveWrapMode::Loop) return start + PositiveFmod(time - start, length);
  // One period is there and back, and its second half is mirrored. With keys from 0 to 2, time 2.5
  // gives 1.5 here but 0.5 in Loop mode.
  float u = PositiveFmod(time - start, 2 * length);
  if (u > length) u = 2 * length - u;
  return start + u;
}

float AnimationCurve::Evaluate(float time) const {
  const auto& keys = data_.keys;
  if (keys.empty()) return 0;
  if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
  // An infinite time has no remainder, so it takes an end key's value whatever the wrap mode.
  if (std::isinf(time)) return time < 0 ? keys.front().value : keys.back().value;
  const float t = WrapTime(time);
  // First key strictly after t; the segment is [next - 1, next]. t == last time uses the last segment.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  return Hermite(*(next - 1), *next, t);
}

int AnimationCurve::InsertionIndex(float time) const {
  const auto& keys = data_.keys;
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe& k, float v) { return k.time < v; });
  if (it != keys.end() && it->time == time) return -1;
  return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!IsUsable(key)) return -1;
  const int index = InsertionIndex(key.time);
  if (index < 0) return -1;
  data_.keys.insert(data_.keys.begin() + index, key);
  return index;
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= Length() || !IsUsable(key)) return -1;
  auto& keys = data_.keys;
  if (keys[static_cast<size_t>(index)].time == key.time) {
    keys[static_cast<size_t>(index)] = key;
    return index;
  }
  const Keyframe old = keys[static_cast<size_t>(index)];
  // The key is taken out before the search so that the new index counts only the others: with keys
  // at 0, 1 and 2, moving the first to 1.5 returns 1. If the new time is taken, the old key goes
  // back to its place.
  keys.erase(keys.begin() + index);
  const int newIndex = InsertionIndex(key.time);
  if (newIndex < 0) {
    keys.insert(keys.begin() + index, old);
    return -1;
  }
  keys.insert(keys.begin() + newIndex, key);
  return newIndex;
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return false;
  data_.keys.erase(data_.keys.begin() + index);
  return true;
}

}  // namespace engine

/*
 * Poses a skeleton from keyed timelines at a given time. For each timeline, Apply has Locate find
 * the key in force and the progress to the next one, blends the two, and writes the result to one
 * bone or slot. Values are always built from the setup pose and not from the current one, so
 * applying the same time twice gives the same pose. ResetKeyedToSetup puts the same properties
 * back and leaves those without a timeline alone.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// A cubic from 0 to 1 with p1 and p2 as its inner control values; the term for the start is left
// out because it is zero.
float Bezier1D(float s, float p1, float p2) {
  const float u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// Finds the key segment holding `time`: the index of the last key at or before it, -1 when the
// time is before the first key. `fraction` is the curved progress towards the next key.
template <class Key>
int Locate(const std::vector<Key>& keys, float time, float& fraction) {
  // Needs keys sorted by time. For keys at 0, 1 and 3, time 2 gives index 1 and a linear progress
  // of 0.5; of keys sharing one time, the last wins.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Key& k) { return t < k.time; });
  const int index = static_cast<int>(after - keys.begin()) - 1;
  fraction = 0;
  // Past the last key there is nothing to blend towards, so the progress stays 0 and that key
  // holds.
  if (index < 0 || after == keys.end()) return index;
  const Key& from = keys[static_cast<size_t>(index)];
  const float span = after->time - from.time;
  const float linear = span > 0 ? (time - from.time) / span : 1.0f;
  // Key types without a curve member move linearly.
  if constexpr (requires { from.curve; }) {
    fraction = from.curve.Apply(linear);
  } else {
    fraction = linear;
  }
  return index;
}

}  // namespace

float Curve::Apply(float t) const {
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::Stepped:
      // Holds the earlier key's value until the next key is reached.
      return t >= 1 ? 1.0f : 0.0f;
    case Kind::Bezier:
      break;
  }
  // Solve x(s) = t by bisection: x is monotonic because x1 and x2 lie in [0, 1], and a dozen halvings
  // are well below what a key pose can show.
  float lo = 0, hi = 1, s = t;
  // With x1 = x2 = 0, x is s cubed. For t = 0.125 the guesses run 0.125, 0.5625, 0.34375 and close
  // in on 0.5, where y is then read.
  for (int i = 0; i < 16; ++i) {
    const float x = Bezier1D(s, x1, x2);
    if (x < t) {
      lo = s;
    } else {
      hi = s;
    }
    s = (lo + hi) * 0.5f;
  }
  return Bezier1D(s, y1, y2);
}

void Animation::Apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.Bones();
  auto& slots = skeleton.Slots();
  float f = 0;
  for (const RotateTimeline& tl : rotations_) {
    // The index is used unchecked, so the animation must be applied to a skeleton that has the
    // bones and slots its timelines name.
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    const int i = Locate(tl.keys, time, f);
    float value = 0;
    if (i >= 0) {
      const float a = tl.keys[static_cast<size_t>(i)].value;
      value = static_cast<size_t>(i) + 1 < tl.keys.size() ? Lerp(a, tl.keys[static_cast<size_t>(i) + 1].value, f) : a;
    }
    // Keys are offsets from the setup pose: a setup of 30 and halfway between keys 0 and 90 gives
    // 75. Before the first key the offset is 0.
    bone.rotation = bone.Data().rotation + value;
  }
  for (const Vec2Timeline& tl : translations_) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    const int i = Locate(tl.keys, time, f);
    Vec2 value;
    if (i >= 0) {
      const Vec2Key& a = tl.keys[static_cast<size_t>(i)];
      value = {a.x, a.y};
      if (static_cast<size_t>(i) + 1 < tl.keys.size()) {
        const Vec2Key& b = tl.keys[static_cast<size_t>(i) + 1];
        value = {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
      }
    }
    bone.x = bone.Data().x + value.x;
    bone.y = bone.Data().y + value.y;
  }
  for (const Vec2Timeline& tl : scales_) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    const int i = Locate(tl.keys, time, f);
    // Scale keys multiply the setup scale, so the neutral value is 1; starting from 0 would
    // collapse the bone before its first key.
    Vec2 value{1, 1};
    if (i >= 0) {
      const Vec2Key& a = tl.keys[static_cast<size_t>(i)];
      value = {a.x, a.y};
      if (static_cast<size_t>(i) + 1 < tl.keys.size()) {
        const Vec2Key& b = tl.keys[static_cast<size_t>(i) + 1];
        value = {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
      }
    }
    bone.scaleX = bone.Data().scaleX * value.x;
    bone.scaleY = bone.Data().scaleY * value.y;
  }
  for (const AttachmentTimeline& tl : attachments_) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    const int i = Locate(tl.keys, time, f);
    // Attachments switch at their key and are not blended, so the progress goes unused.
    slot.SetAttachmentIndex(i >= 0 ? tl.keys[static_cast<size_t>(i)].attachment : slot.Data().attachment);
  }
  for (const ColorTimeline& tl : colors_) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    const int i = Locate(tl.keys, time, f);
    // A colour key replaces the setup colour instead of adding to it, so the time before the first
    // key needs its own case.
    if (i < 0) {
      slot.SetColor(slot.Data().color);
      continue;
    }
    const Color& a = tl.keys[static_cast<size_t>(i)].color;
    slot.SetColor(static_cast<size_t>(i) + 1 < tl.keys.size()
                      ? Color::Lerp(a, tl.keys[static_cast<size_t>(i) + 1].color, f)
                      : a);
  }
}

// Walks the same five timeline lists as Apply. A new kind of timeline must be added to both, or
// its last value would stay on the skeleton after a reset.
void Animation::ResetKeyedToSetup(Skeleton& skeleton) const {
  auto& bones = skeleton.Bones();
  auto& slots = skeleton.Slots();
  for (const RotateTimeline& tl : rotations_) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    bone.rotation = bone.Data().rotation;
  }
  for (const Vec2Timeline& tl : translations_) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    bone.x = bone.Data().x;
    bone.y = bone.Data().y;
  }
  for (const Vec2Timeline& tl : scales_) {
    Bone& bone = bones[static_cast<size_t>(tl.bone)];
    bone.scaleX = bone.Data().scaleX;
    bone.scaleY = bone.Data().scaleY;
  }
  for (const AttachmentTimeline& tl : attachments_) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    slot.SetAttachmentIndex(slot.Data().attachment);
  }
  for (const ColorTimeline& tl : colors_) {
    Slot& slot = slots[static_cast<size_t>(tl.slot)];
    slot.SetColor(slot.Data().color);
  }
}

}  // namespace engine

/*
 * Gives a gradient's colour at a time by blending the two neighbouring keys, which must be sorted
 * by time.
 */
#include "engine/particles/ParticleModules.h"

namespace engine {

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    const Key& a = keys[i - 1];
    const float span = b.time - a.time;
    // Keys at 0.25 and 0.75 with t 0.5 blend halfway.
    return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
  }
  return keys.back().color;
}

}  // namespace engine

/*
 * Turns elapsed time into the eased fraction of a tween, keeping no state between calls.
 * EvaluateEase scales the time to t in [0, 1], with u = 1 - t for the mirrored "out" forms, and
 * picks a formula. Bounce eases all derive from OutBounce, and elastic ones share MakeElastic and
 * Wave.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

float OutBounce(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1 / kSpan) return kScale * t * t;
  if (t < 2 / kSpan) {
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// Elastic eases: a sine wave under an exponential envelope. The phase shift makes the wave pass
// through the end value exactly when the amplitude is at least 1.
struct ElasticShape {
  float amplitude;
  float period;  // in units of the duration
  float shift;
};

// Converts the period from seconds to a share of the duration: 0.6 s of 2 s is 0.3. An amplitude
// below 1 is raised to 1, as asin has no result for an argument above 1. Either shift makes
// amplitude * Wave equal -1 at t = 0, so OutElastic starts from 0.
ElasticShape MakeElastic(float overshoot, float period, float duration, float defaultPeriod) {
  ElasticShape shape{overshoot, period > 0 ? period / duration : defaultPeriod, 0};
  if (shape.amplitude < 1) {
    shape.amplitude = 1;
    shape.shift = shape.period / 4;
  } else {
    shape.shift = shape.period / (2 * kPi) * std::asin(1 / shape.amplitude);
  }
  return shape;
}

float Wave(const ElasticShape& s, float t) { return std::sin((t - s.shift) * (2 * kPi) / s.period); }

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, float overshoot, float period) {
  // Written as a negation so that a NaN duration also counts as finished.
  if (!(duration > 0)) return 1;
  const float t = std::clamp(time / duration, 0.0f, 1.0f);
  const float u = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - u * u * u * u;
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    // At t = 0 the power is still about 0.001, so the exact start is returned separately; OutExpo
    // does the same at its end.
    case Ease::InExpo: return t == 0 ? 0 : std::exp2(10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(10 - 20 * t);
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      const float v = t - 1;
      return 1 + v * v * ((overshoot + 1) * v + overshoot);
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is enlarged to keep the default dip
      // near 0.1, as in InBack.
      const float s = overshoot * 1.525f;
      const float v = 2 * t;
      if (v < 1) return 0.5f * v * v * ((s + 1) * v - s);
      const float w = v - 2;
      return 0.5f * (w * w * ((s + 1) * w + s) + 2);
    }
    case Ease::InElastic: {
      if (t == 0 || t == 1) return t;
      const ElasticShape s = MakeElastic(overshoot, period, duration, 0.3f);
      return -s.amplitude * std::exp2(10 * (t - 1)) * Wave(s, t - 1);
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      const ElasticShape s = MakeElastic(overshoot, period, duration, 0.3f);
      return s.amplitude * std::exp2(-10 * t) * Wave(s, t) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      const ElasticShape s = MakeElastic(overshoot, period, duration, 0.45f);
      // Runs from -1 to 1; both branches give 0.5 at v = 0, so the halves join without a jump.
      const float v = 2 * t - 1;
      if (v < 0) return -0.5f * s.amplitude * std::exp2(10 * v) * Wave(s, v);
      return 0.5f * s.amplitude * std::exp2(-10 * v) * Wave(s, v) + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(u);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

}  // namespace engine

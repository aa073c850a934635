#pragma once
// Easing: how a tween spreads its change over its duration. Every ease maps elapsed time to the
// fraction of the way from start to end (0 at the start, 1 at the end); back and elastic eases leave
// [0, 1] on the way.

#include <functional>

namespace engine {

/// The built-in eases. A tween that sets none uses kDefaultEase.
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The ease of every tween that does not set one: OutQuad (fast start, soft landing), the usual
/// default for UI and object motion.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Overshoot of the back eases (about 10 % past the end) and amplitude of the elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// A custom ease: fraction of the way at `time` seconds of `duration`. `overshoot` and `period`
/// are the tween's ease parameters, passed through for eases that want them.
using EaseFunction = std::function<float(float time, float duration, float overshoot, float period)>;

/// Fraction of the way after `time` of `duration` seconds (time is clamped to [0, duration]; a zero
/// duration is already at the end). `overshoot` shapes the back eases and is the elastic amplitude;
/// `period` is the elastic period in seconds (0: 0.3 of the duration, 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float time, float duration, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine

/*
 * Moves a point from start to end with an arc added per hop. Startup fixes both ends once; Render
 * then works out the value from them and passes it to the setter.
 */
#include "engine/tween/JumpTween.h"

#include <cmath>

namespace engine {

JumpTween::JumpTween(Getter getter, Setter setter, Vec3 endValue, float power, int jumps, float duration)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(endValue),
      power_(power),
      jumps_(jumps < 1 ? 1 : jumps) {}

void JumpTween::Startup() {
  start_ = getter_ ? getter_() : end_;
  if (IsRelative()) end_ = start_ + end_;
  if (IsSpeedBased()) ResolveSpeedBased(Vec3::Distance(start_, end_));
}

void JumpTween::Render(double position, int loop) {
  const float k = EasedFraction(position, loop);
  Vec3 from = start_;
  Vec3 to = end_;
  // Each further loop starts where the one before ended.
  if (Looping() == LoopType::Incremental && loop > 0) {
    const Vec3 delta = (end_ - start_) * static_cast<float>(loop);
    from += delta;
    to += delta;
  }
  Vec3 value = Vec3::Lerp(from, to, k);
  // Each hop is a parabola over its share of the path; outside [0, 1] (back eases) there is no hop.
  if (k > 0 && k < 1) {
    const float hops = k * static_cast<float>(jumps_);
    const float f = hops - std::floor(hops);
    // 4 * f * (1 - f) peaks at 1 midway through a hop: with 2 jumps, k = 0.25 gives f = 0.5 and
    // the full power.
    value.y += power_ * 4 * f * (1 - f);
  }
  if (setter_) setter_(value);
}

}  // namespace engine

/*
 * Turns a floating-point count of any unit into ticks by way of whole milliseconds, so 1.0006
 * seconds becomes 1001 ms, or 10,010,000 ticks.
 */
#include "engine/platform/TimeSpan.h"

#include <cmath>
#include <stdexcept>

namespace engine {

TimeSpan TimeSpan::FromUnits(double value, int64_t ticksPerUnit) {
  if (std::isnan(value)) throw std::overflow_error("TimeSpan: value is not a number");
  const double millis = value * (static_cast<double>(ticksPerUnit) / kTicksPerMillisecond);
  const double rounded = std::round(millis);  // half away from zero
  // The bound is checked in milliseconds, before the cast and multiplication, so neither can
  // overflow.
  constexpr double kMaxMillis = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
  if (rounded > kMaxMillis || rounded < -kMaxMillis)
    throw std::overflow_error("TimeSpan: value is too large");
  return TimeSpan(static_cast<int64_t>(rounded) * kTicksPerMillisecond);
}

}  // namespace engine

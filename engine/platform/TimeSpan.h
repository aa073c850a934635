#pragma once
// A signed length of time in 100-nanosecond ticks, the unit our stored dates and durations use.

#include <compare>
#include <cstdint>

namespace engine {

/// A signed duration counted in ticks of 100 ns. Plain value type; every operation is pure.
class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  /// A span of exactly this many ticks.
  explicit constexpr TimeSpan(int64_t ticks) : ticks_(ticks) {}
  /// hours:minutes:seconds; the parts may be negative or exceed their usual range.
  constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
  /// days.hours:minutes:seconds.milliseconds; the parts may be negative or exceed their usual range.
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
      : ticks_(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
               seconds * kTicksPerSecond + milliseconds * kTicksPerMillisecond) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

  // The floating-point factories round to whole milliseconds, half away from zero, as the stored
  // durations have always been; a value that does not fit in 64-bit ticks throws std::overflow_error.
  static TimeSpan FromDays(double days) { return FromUnits(days, kTicksPerDay); }
  static TimeSpan FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
  static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, kTicksPerMinute); }
  static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
  static TimeSpan FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, kTicksPerMillisecond);
  }

  constexpr int64_t Ticks() const { return ticks_; }
  /// Whole-day part (truncated toward zero), then the hour, minute, second and millisecond parts,
  /// each carrying the span's sign.
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }

  /// The whole span in the unit, with fraction.
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  /// The absolute length.
  constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
  constexpr TimeSpan& operator+=(TimeSpan other) {
    ticks_ += other.ticks_;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan other) {
    ticks_ -= other.ticks_;
    return *this;
  }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  static TimeSpan FromUnits(double value, int64_t ticksPerUnit);

  int64_t ticks_ = 0;
};

}  // namespace engine

#pragma once
// Calendar values as the game's data uses them: 100-nanosecond ticks since 0001-01-01 00:00:00 on
// their own clock, with a kind. Differences compare ticks only and ignore the kinds.

#include <cstdint>
#include <string>

namespace game {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// A signed count of ticks.
struct TimeSpan {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  std::int64_t Ticks = 0;

  static TimeSpan FromDays(double d) { return {static_cast<std::int64_t>(d * kTicksPerDay)}; }
  static TimeSpan FromHours(double h) { return {static_cast<std::int64_t>(h * kTicksPerHour)}; }
  static TimeSpan FromMinutes(double m) { return {static_cast<std::int64_t>(m * 60 * kTicksPerSecond)}; }
  static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
  /// Whole-days component (truncated toward zero).
  int Days() const { return static_cast<int>(Ticks / kTicksPerDay); }
  double TotalDays() const { return static_cast<double>(Ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(Ticks) / kTicksPerHour; }
  double TotalSeconds() const { return static_cast<double>(Ticks) / kTicksPerSecond; }
  TimeSpan operator+(TimeSpan o) const { return {Ticks + o.Ticks}; }
  bool operator==(const TimeSpan&) const = default;
};

struct DateTime {
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  std::int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  /// The smallest value (tick 0).
  static DateTime MinValue() { return {}; }
  /// From a calendar date and time; throws std::out_of_range outside the years 1 to 9999.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  /// Adds whole milliseconds (the amount rounded half away from zero); throws std::out_of_range when
  /// the result leaves the years 1 to 9999.
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000.0); }

  TimeSpan operator-(const DateTime& o) const { return {Ticks - o.Ticks}; }
  /// Same ticks and kind.
  bool operator==(const DateTime&) const = default;

  /// "yyyy-MM-dd HH:mm:ss.fff" (for messages and test output).
  std::string ToString() const;
};

}  // namespace game

#pragma once
// Calendar date and time as the game stores it: 100-ns ticks since 0001-01-01 00:00:00 on the value's own
// clock, plus a kind saying which clock that is. Proleptic Gregorian calendar, years 1 to 9999.

#include <compare>
#include <cstdint>
#include <optional>

#include "engine/platform/TimeSpan.h"

namespace engine {

/// Which clock a DateTime reads: unknown, UTC or the device's local wall clock.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// Day of the week, Sunday first, as the stored records number it.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A point in time. Comparisons and subtraction look at the ticks only and ignore the kind.
/// Building or shifting a value outside years 1..9999 throws std::out_of_range (a programming error);
/// untrusted tick counts go through FromTicks, which answers nullopt instead.
class DateTime {
 public:
  static constexpr int64_t kMinTicks = 0;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  /// 0001-01-01 00:00:00, unspecified kind.
  constexpr DateTime() = default;
  /// Throws std::out_of_range when ticks are outside [kMinTicks, kMaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// Throws std::out_of_range for a date or time that does not exist (31 April, hour 24, year 0...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  /// The value for these ticks, or nullopt when they are outside the valid range.
  static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// The value for these parts, or nullopt when they name no real date and time.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int64_t fractionTicks = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(kMaxTicks); }
  /// 1970-01-01 00:00:00 UTC plus this many seconds / milliseconds (UTC kind).
  static DateTime FromUnixTimeSeconds(int64_t seconds);
  static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

  static bool IsLeapYear(int year);
  /// 28..31; 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMillisecond) % 1000); }
  /// 1..366.
  int DayOfYear() const;
  enum DayOfWeek DayOfWeek() const;
  /// Midnight of the same day, same kind.
  DateTime Date() const;
  /// Time since midnight.
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }
  /// The same clock reading relabelled with another kind (no conversion).
  DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

  // Shifts keep the kind. The floating-point amounts round to whole milliseconds, half away from zero.
  // Leaving years 1..9999 throws std::out_of_range.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  /// Calendar months; the day is clamped to the target month's length (31 Jan + 1 month = 28/29 Feb).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  /// Whole seconds / milliseconds since 1970-01-01 00:00:00 on this value's own clock, truncated toward
  /// zero. No time-zone shift is applied: a local value gives local wall-clock seconds.
  int64_t ToUnixTimeSeconds() const;
  int64_t ToUnixTimeMilliseconds() const;

  /// To UTC given the local clock's offset from UTC: a UTC value stays as it is; local and unspecified
  /// values are taken as local wall-clock readings.
  DateTime ToUniversalTime(TimeSpan localOffset) const;
  /// To local time given the local clock's offset from UTC: a local value stays as it is; UTC and
  /// unspecified values are taken as UTC readings.
  DateTime ToLocalTime(TimeSpan localOffset) const;

  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

 private:
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;
  static int64_t DaysFromCivil(int year, int month, int day);

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine

/*
 * Does calendar arithmetic on a single count of 100-ns ticks. Dates are turned into a day number
 * and back by one pair of inverse routines, and the time of day is the remainder within a day.
 * Results pass through the tick constructor, which enforces the range, so other code can rely on
 * ticks being non-negative. Each step that could overflow is checked before it is computed. Shifts
 * keep the kind, while the UTC and local conversions set it.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Days between 0001-01-01 and 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysTo1970 = 719'162;

bool InRange(int64_t ticks) {
  return ticks >= DateTime::kMinTicks && ticks <= DateTime::kMaxTicks;
}

// Runs inside the constructor's initialiser, so no object with out-of-range ticks comes to exist.
int64_t CheckedTicks(int64_t ticks) {
  if (!InRange(ticks)) throw std::out_of_range("DateTime: value outside years 1 to 9999");
  return ticks;
}

// Rounds an amount in a unit to whole milliseconds (half away from zero) and then to ticks.
int64_t RoundedTicks(double value, int64_t ticksPerUnit) {
  // NaN needs its own test: it compares false with both limits below and would reach the integer
  // cast.
  if (std::isnan(value)) throw std::out_of_range("DateTime: amount is not a number");
  const double millis =
      std::round(value * (static_cast<double>(ticksPerUnit) / TimeSpan::kTicksPerMillisecond));
  // Anything beyond the full calendar range is out of range whatever the start.
  constexpr double kLimit = static_cast<double>(DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond) + 1.0;
  // Rejects infinities too, and keeps the cast and the multiplication within int64_t.
  // AddSeconds(1.0006) arrives as 1000.6 ms, rounds to 1001 and returns 10,010,000 ticks.
  if (millis > kLimit || millis < -kLimit) throw std::out_of_range("DateTime: value outside years 1 to 9999");
  return static_cast<int64_t>(millis) * TimeSpan::kTicksPerMillisecond;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  // Checked apart from the other parts because FromParts takes a fraction in ticks, not
  // milliseconds.
  if (millisecond < 0 || millisecond > 999) throw std::out_of_range("DateTime: millisecond outside 0 to 999");
  auto value =
      FromParts(year, month, day, hour, minute, second, millisecond * TimeSpan::kTicksPerMillisecond, kind);
  if (!value) throw std::out_of_range("DateTime: no such date and time");
  *this = *value;
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  if (!InRange(ticks)) return std::nullopt;
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t fractionTicks, DateTimeKind kind) {
  // Year and month come first because the day check depends on both. The latest accepted parts,
  // with a fraction of 9,999,999 ticks, land exactly on kMaxTicks, so the constructor below does
  // not throw.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (fractionTicks < 0 || fractionTicks >= TimeSpan::kTicksPerSecond) return std::nullopt;
  const int64_t days = DaysFromCivil(year, month, day);
  const int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                        minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                        fractionTicks;
  return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
  // The limits are divided down to seconds so that the test comes before the multiplication, which
  // could otherwise overflow. The accepted range is -62,135,596,800 to 253,402,300,799.
  constexpr int64_t kMaxSeconds = (kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  constexpr int64_t kMinSeconds = -kUnixEpochTicks / TimeSpan::kTicksPerSecond;
  if (seconds > kMaxSeconds || seconds < kMinSeconds)
    throw std::out_of_range("DateTime: Unix time out of range");
  return DateTime(kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
  constexpr int64_t kMaxMillis = (kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
  constexpr int64_t kMinMillis = -kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
  if (milliseconds > kMaxMillis || milliseconds < kMinMillis) {
    throw std::out_of_range("DateTime: Unix time out of range");
  }
  return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, DateTimeKind::Utc);
}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 for a civil date (after the well-known era-based algorithm, counted from 1970
// and shifted).
int64_t DateTime::DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no later month.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year, from zero. The 153 days of each five-month run give the month
  // starts without a table: 1 January gives 1532 / 5 = 306.
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146,097 days. For 1970-01-01, era 4 and day 135,080 give 584,388 +
  // 135,080 - 719,468 = 0, and adding kDaysTo1970 gives 719,162.
  return era * 146'097 + doe - 719'468 + kDaysTo1970;
}

// Inverse of DaysFromCivil; the two must change together. Day 719,162 becomes z = 719,468, era 4,
// doe 135,080, yoe 369, doy 306 and mp 10, which reads back as 1970-01-01.
DateTime::Civil DateTime::ToCivil() const {
  const int64_t z = ticks_ / TimeSpan::kTicksPerDay - kDaysTo1970 + 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t doe = z - era * 146'097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// Year, Month and Day each redo the whole conversion; code here that needs several parts calls
// ToCivil once.
int DateTime::Year() const {
  return ToCivil().year;
}
int DateTime::Month() const {
  return ToCivil().month;
}
int DateTime::Day() const {
  return ToCivil().day;
}

int DateTime::DayOfYear() const {
  const Civil c = ToCivil();
  return static_cast<int>(ticks_ / TimeSpan::kTicksPerDay - DaysFromCivil(c.year, 1, 1)) + 1;
}

enum DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<enum DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
  return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Compares against the room left on each side instead of adding first, so the sum cannot
  // overflow.
  if ((ticks > 0 && ticks > kMaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
    throw std::out_of_range("DateTime: value outside years 1 to 9999");
  }
  return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double v) const {
  return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const {
  return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerSecond));
}
DateTime DateTime::AddMinutes(double v) const {
  return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerMinute));
}
DateTime DateTime::AddHours(double v) const {
  return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerHour));
}
DateTime DateTime::AddDays(double v) const {
  // Fractions count: 0.5 days is 43,200,000 ms.
  return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerDay));
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = ToCivil();
  // Counts months from year 0, so carrying over years is plain division. 31 January 2024 plus one
  // month is 24,289, which gives year 2024, month 2 and day min(31, 29) = 29.
  const int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
  // Rounds down for negative totals so that the month stays within 1 to 12; the range check then
  // rejects the year.
  const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
  const int month = static_cast<int>(total - year * 12) + 1;
  // Tested while still 64-bit, before the casts to int below.
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime: value outside years 1 to 9999");
  const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
  const int64_t days = DaysFromCivil(static_cast<int>(year), month, day);
  // Puts back the time of day. A clamped day is not remembered: going back a month from 29
  // February gives 29 January, not 31.
  return DateTime(days * TimeSpan::kTicksPerDay + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

int64_t DateTime::ToUnixTimeSeconds() const {
  // Truncation means half a second before 1970 gives 0, not -1.
  return (ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
  return (ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::ToUniversalTime(TimeSpan localOffset) const {
  // The kind decides, so converting a second time changes nothing.
  if (kind_ == DateTimeKind::Utc) return *this;
  // Near the ends of the calendar the shift saturates instead of throwing: a conversion is not a
  // programming error.
  const int64_t ticks = std::clamp(ticks_ - localOffset.Ticks(), kMinTicks, kMaxTicks);
  return DateTime(ticks, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(TimeSpan localOffset) const {
  if (kind_ == DateTimeKind::Local) return *this;
  // Opposite sign to ToUniversalTime, with the same clamping: at an offset of -1 h, a UTC reading
  // of 00:30 on the first day becomes 00:00 that day.
  const int64_t ticks = std::clamp(ticks_ + localOffset.Ticks(), kMinTicks, kMaxTicks);
  return DateTime(ticks, DateTimeKind::Local);
}

}  // namespace engine

/*
 * Converts between calendar fields and a tick count, using DaysFromCivil as the one source of
 * calendar rules in both directions. FromParts turns a date into days and adds the time of day;
 * ToString splits the ticks back into days and a remainder. AddMilliseconds works on the ticks
 * alone and keeps the kind.
 */
#include "foundation/DateTime.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace game {

namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  static const int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  std::int64_t py = y - 1;
  // Full years before y contribute their days plus their leap days. For 2000-03-01: 1999 * 365 +
  // 499 - 19 + 4 = 730119, then 59 for January and February and 1 for the leap day, giving 730179.
  return py * 365 + py / 4 - py / 100 + py / 400 + kCumulative[m - 1] + (leap && m > 2 ? 1 : 0) + (d - 1);
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  std::int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                       static_cast<std::int64_t>(minute) * 60 * TimeSpan::kTicksPerSecond +
                       second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
  return {ticks, kind};
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  double whole = std::round(milliseconds);  // half away from zero
  double result = static_cast<double>(Ticks) + whole * TimeSpan::kTicksPerMillisecond;
  // Checked in double first so that huge amounts cannot overflow the integer conversion.
  if (!std::isfinite(whole) || result < 0 || result > static_cast<double>(kMaxTicks)) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  std::int64_t ticks = Ticks + static_cast<std::int64_t>(whole) * TimeSpan::kTicksPerMillisecond;
  // The double test is too coarse at the limit, since kMaxTicks rounds up by one there. Adding 1
  // ms to 9999-12-31 23:59:59.999 passes it and is caught only by this exact comparison.
  if (ticks < 0 || ticks > kMaxTicks) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  return {ticks, Kind};
}

std::string DateTime::ToString() const {
  std::int64_t days = Ticks / TimeSpan::kTicksPerDay;
  std::int64_t rest = Ticks % TimeSpan::kTicksPerDay;
  // Civil date from a day count (days since 0001-01-01), by 400-year cycles.
  std::int64_t y400 = days / 146097, r = days % 146097;
  // The cap keeps the last day of a 400-year cycle in its own century: r = 146096 divides to 4,
  // but must count as 3. The cap on y1 does the same for the last day of a leap year.
  std::int64_t y100 = std::min<std::int64_t>(r / 36524, 3);
  r -= y100 * 36524;
  std::int64_t y4 = r / 1461;
  r %= 1461;
  std::int64_t y1 = std::min<std::int64_t>(r / 365, 3);
  r -= y1 * 365;
  int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  // Advances while the next month starts on or before day r of the year. In 2000, r = 59 stops at
  // February, because March starts at 60, and the day becomes 59 - 31 + 1 = 29.
  int month = 1;
  while (month < 12 && DaysFromCivil(year, month + 1, 1) - DaysFromCivil(year, 1, 1) <= r) ++month;
  int day = static_cast<int>(r - (DaysFromCivil(year, month, 1) - DaysFromCivil(year, 1, 1))) + 1;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day,
                static_cast<int>(rest / TimeSpan::kTicksPerHour),
                static_cast<int>(rest / (60 * TimeSpan::kTicksPerSecond) % 60),
                static_cast<int>(rest / TimeSpan::kTicksPerSecond % 60),
                static_cast<int>(rest / TimeSpan::kTicksPerMillisecond % 1000));
  return buffer;
}

}  // namespace game

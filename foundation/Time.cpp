/*
 * Converts between date-times and Unix seconds and words a time span, reading the current time
 * from an installed clock function.
 */
#include "foundation/Time.h"

#include <cmath>
#include <stdexcept>

#include "foundation/CsFormat.h"

namespace game {

namespace {
Time::UtcNowProvider& NowProvider() {
  static Time::UtcNowProvider provider;
  return provider;
}
}  // namespace

std::int64_t Time::UnixTimeNow() {
  if (!NowProvider()) throw std::logic_error("Time: no wall clock installed");
  return ((NowProvider()() - unixTimeZeroUtc()).Ticks) / TimeSpan::kTicksPerSecond;
}

Time::UtcNowProvider Time::SetUtcNowProvider(UtcNowProvider provider) {
  UtcNowProvider previous = std::move(NowProvider());
  NowProvider() = std::move(provider);
  return previous;
}

std::int64_t Time::ToUnixTime(const DateTime& dateTime) {
  // Any kind other than Utc is measured from the local zero.
  const DateTime zero = dateTime.Kind == DateTimeKind::Utc ? unixTimeZeroUtc() : unixTimeZeroLocal();
  return (dateTime - zero).Ticks / TimeSpan::kTicksPerSecond;
}

bool Time::TryParseUnixTimeMillis(double milliseconds, DateTime& date) {
  try {
    date = ParseUnixTimeMillis(milliseconds);
    return true;
  } catch (...) {
    // The caller's date is overwritten on failure too, so no earlier value survives.
    date = DateTime::MinValue();
    return false;
  }
}

std::string Time::TimeSpanToString(TimeSpan span) {
  // Both tests switch at one full day, so number and unit agree: 25 hours is 1.04 days, shown as
  // "2 days"; 90 minutes is 1.5 hours, shown as "2 hours".
  double amount = span.TotalDays() >= 1 ? span.TotalDays() : span.TotalHours();
  int n = static_cast<int>(std::ceil(static_cast<float>(amount)));
  const char* pattern = span.Days() > 0 ? "{0} day{1}" : "{0} hour{1}";
  return Format(pattern, n, n > 1 ? "s" : "");
}

}  // namespace game

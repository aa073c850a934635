#pragma once
// Unix time conversions. Local values are wall-clock readings: converting them never applies the
// time-zone offset, so a local day start stored as seconds comes back as the same wall-clock time.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/DateTime.h"

namespace game {

class Time {
 public:
  /// Current UTC time as a date-time; installed by the application from the platform clock.
  using UtcNowProvider = std::function<DateTime()>;

  static DateTime unixTimeZeroUtc() { return DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc); }
  static DateTime unixTimeZeroLocal() { return DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Local); }

  /// Whole seconds since 1970-01-01 00:00:00 UTC; throws std::logic_error when no clock is installed.
  static std::int64_t UnixTimeNow();
  static UtcNowProvider SetUtcNowProvider(UtcNowProvider provider);

  /// Whole seconds (toward zero) since the Unix zero of the value's own kind.
  static std::int64_t ToUnixTime(const DateTime& dateTime);
  static DateTime ToDateTimeUtc(std::int64_t seconds) { return unixTimeZeroUtc().AddSeconds(static_cast<double>(seconds)); }
  static DateTime ToDateTimeLocal(std::int64_t seconds) {
    return unixTimeZeroLocal().AddSeconds(static_cast<double>(seconds));
  }
  /// 1970 UTC plus whole milliseconds; throws std::out_of_range past the year 9999.
  static DateTime ParseUnixTimeMillis(double milliseconds) { return unixTimeZeroUtc().AddMilliseconds(milliseconds); }
  /// As ParseUnixTimeMillis; on failure `date` is the smallest value and the result false.
  static bool TryParseUnixTimeMillis(double milliseconds, DateTime& date);

  /// "n day(s)" from one day on, else "n hour(s)", n rounded up (not localized).
  static std::string TimeSpanToString(TimeSpan span);
};

}  // namespace game

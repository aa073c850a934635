#pragma once
// Unix time conversions the game's records use. Local values are wall-clock readings: converting them
// never applies the time-zone offset, so a local day start stored as seconds comes back as the same
// wall-clock time.

#include <cstdint>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/TimeSpan.h"

namespace game {

class Time {
 public:
  static engine::DateTime unixTimeZeroUtc() { return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc); }
  static engine::DateTime unixTimeZeroLocal() {
    return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Local);
  }

  /// Whole seconds since 1970-01-01 00:00:00 UTC on this clock.
  static std::int64_t UnixTimeNow(const engine::IClock& clock) { return clock.UtcNow().ToUnixTimeSeconds(); }
  /// Whole seconds (toward zero) since the Unix zero of the value's own kind.
  static std::int64_t ToUnixTime(const engine::DateTime& dateTime) { return dateTime.ToUnixTimeSeconds(); }
  static engine::DateTime ToDateTimeUtc(std::int64_t seconds) {
    return unixTimeZeroUtc().AddSeconds(static_cast<double>(seconds));
  }
  static engine::DateTime ToDateTimeLocal(std::int64_t seconds) {
    return unixTimeZeroLocal().AddSeconds(static_cast<double>(seconds));
  }
  /// 1970 UTC plus whole milliseconds; throws std::out_of_range past the year 9999.
  static engine::DateTime ParseUnixTimeMillis(double milliseconds) {
    return unixTimeZeroUtc().AddMilliseconds(milliseconds);
  }
  /// As ParseUnixTimeMillis; on failure `date` is the smallest value and the result false.
  static bool TryParseUnixTimeMillis(double milliseconds, engine::DateTime& date);

  /// "n day(s)" from one day on, else "n hour(s)", n rounded up (not localized).
  static std::string TimeSpanToString(engine::TimeSpan span);
};

}  // namespace game

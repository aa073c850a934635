/*
 * Turns out-of-range millisecond input into a false result and words a time span as days or hours.
 */
#include "foundation/platform/Time.h"

#include <cmath>

#include "foundation/helpers/CsFormat.h"

namespace game {

bool Time::TryParseUnixTimeMillis(double milliseconds, engine::DateTime& date) {
  try {
    date = ParseUnixTimeMillis(milliseconds);
    return true;
  } catch (...) {
    date = engine::DateTime::MinValue();
    return false;
  }
}

// Rounds up, so 25 hours reads "2 days" and 90 minutes "2 hours"; zero gives "0 hour".
std::string Time::TimeSpanToString(engine::TimeSpan span) {
  double amount = span.TotalDays() >= 1 ? span.TotalDays() : span.TotalHours();
  // Narrowing to float drops a tiny excess: one day plus one millisecond still gives 1.
  int n = static_cast<int>(std::ceil(static_cast<float>(amount)));
  const char* pattern = span.Days() > 0 ? "{0} day{1}" : "{0} hour{1}";
  return Format(pattern, n, n > 1 ? "s" : "");
}

}  // namespace game

/*
 * Turns dates and spans into text by walking a pattern from left to right. Both pattern loops
 * first offer the current position to the literal reader; when that consumes nothing, they take
 * the run of equal characters there, and its length picks the width or the name form. The HTTP and
 * round-trip forms are fixed patterns given to the same date loop, which in turn hands the
 * one-letter round-trip pattern back to its own function. The text grows in a local string that
 * the append helpers extend.
 */
#include "engine/platform/DateTimeFormat.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

constexpr std::array<std::string_view, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Pads with zeros up to minDigits but does not shorten a longer value: 5 with two digits gives
// "05", 123 gives "123".
void AppendNumber(std::string& out, int64_t value, int minDigits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", minDigits, static_cast<long long>(value));
  out += buffer;
}

// The first `digits` digits of the seven-digit tick fraction.
void AppendFraction(std::string& out, int64_t fractionTicks, int digits) {
  int64_t value = fractionTicks;
  // Dropping low digits truncates instead of rounding: 1234567 ticks at three digits are divided
  // by ten four times and leave 123.
  for (int i = digits; i < 7; ++i) value /= 10;
  // The padding brings back leading zeros: 50000 ticks at three digits leave 5, written "005".
  AppendNumber(out, value, digits);
}

void AppendOffset(std::string& out, TimeSpan offset) {
  const int64_t minutes = offset.Ticks() / TimeSpan::kTicksPerMinute;
  // The sign is taken off first so that the division and remainder work on a positive count: -90
  // minutes become '-', 1 and 30, written "-01:30". Zero is written "+00:00".
  const int64_t magnitude = minutes < 0 ? -minutes : minutes;
  out += minutes < 0 ? '-' : '+';
  AppendNumber(out, magnitude / 60, 2);
  out += ':';
  AppendNumber(out, magnitude % 60, 2);
}

// Counts how often the pattern character at i repeats.
size_t RunLength(std::string_view pattern, size_t i) {
  // Starts at one because the character at i counts itself, so the callers move forward on every
  // pass.
  size_t n = 1;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// Copies a quoted literal or a backslash escape starting at i; answers the characters consumed, 0 when
// the character at i starts neither.
size_t AppendLiteral(std::string& out, std::string_view pattern, size_t i) {
  const char c = pattern[i];
  if (c == '\\') {
    // A backslash at the very end adds nothing but still counts as consumed.
    if (i + 1 < pattern.size()) out += pattern[i + 1];
    return i + 1 < pattern.size() ? 2 : 1;
  }
  if (c == '\'' || c == '"') {
    // Only the same quote character closes the literal, so "it's" in double quotes keeps its
    // apostrophe.
    const size_t close = pattern.find(c, i + 1);
    // An unclosed quote runs to the end of the pattern.
    const size_t end = close == std::string_view::npos ? pattern.size() : close;
    out.append(pattern.substr(i + 1, end - i - 1));
    // Counts both quotes: for 'T' at 0 the closing quote is at 2, so the answer is 3.
    return end - i + (close == std::string_view::npos ? 0 : 1);
  }
  return 0;
}

}  // namespace

std::string FormatHttpDate(DateTime utc) {
  // GMT is quoted because a bare M would be replaced by the month number.
  return FormatDateTime(utc, "ddd, dd MMM yyyy HH:mm:ss 'GMT'");
}

std::string FormatRoundTrip(DateTime value, TimeSpan localOffset) {
  std::string out = FormatDateTime(value, "yyyy-MM-dd'T'HH:mm:ss.fffffff");
  if (value.Kind() == DateTimeKind::Utc) out += 'Z';
  if (value.Kind() == DateTimeKind::Local) AppendOffset(out, localOffset);
  return out;
}

std::string FormatDateTime(DateTime value, std::string_view pattern, TimeSpan localOffset) {
  // These short forms match the whole pattern only. FormatRoundTrip calls back with a longer
  // pattern, so the recursion ends there.
  if (pattern == "o" || pattern == "O") return FormatRoundTrip(value, localOffset);
  if (pattern == "s") return FormatDateTime(value, "yyyy-MM-dd'T'HH:mm:ss");
  std::string out;
  const int64_t fraction = value.Ticks() % TimeSpan::kTicksPerSecond;
  for (size_t i = 0; i < pattern.size();) {
    if (size_t used = AppendLiteral(out, pattern, i)) {
      i += used;
      continue;
    }
    const char c = pattern[i];
    const size_t n = RunLength(pattern, i);
    switch (c) {
      case 'y':
        // One or two letters keep the year's last two digits (2005 gives "5" or "05"); longer runs
        // write the full year.
        if (n <= 2)
          AppendNumber(out, value.Year() % 100, static_cast<int>(n));
        else
          AppendNumber(out, value.Year(), static_cast<int>(n));
        break;
      case 'M':
        if (n >= 4)
          out += kLongMonths[value.Month() - 1];
        else if (n == 3)
          out += kShortMonths[value.Month() - 1];
        else
          AppendNumber(out, value.Month(), static_cast<int>(n));
        break;
      case 'd':
        // The weekday's number is used as an index, so its enum has to count from Sunday as 0,
        // like the tables.
        if (n >= 4)
          out += kLongDays[static_cast<int>(value.DayOfWeek())];
        else if (n == 3)
          out += kShortDays[static_cast<int>(value.DayOfWeek())];
        else
          AppendNumber(out, value.Day(), static_cast<int>(n));
        break;
      case 'H':
        AppendNumber(out, value.Hour(), n >= 2 ? 2 : 1);
        break;
      case 'h':
        // Maps 0-23 to 12, 1 to 11: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 =
        // 1.
        AppendNumber(out, (value.Hour() + 11) % 12 + 1, n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendNumber(out, value.Minute(), n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, value.Second(), n >= 2 ? 2 : 1);
        break;
      case 'f':
        // A tick fraction has seven digits, so longer runs are held to seven.
        AppendFraction(out, fraction, static_cast<int>(n > 7 ? 7 : n));
        break;
      case 't':
        out += n >= 2 ? (value.Hour() < 12 ? "AM" : "PM") : (value.Hour() < 12 ? "A" : "P");
        break;
      case 'K':
        // An unspecified value writes nothing here, whereas z below writes an offset for it too.
        if (value.Kind() == DateTimeKind::Utc)
          out += 'Z';
        else if (value.Kind() == DateTimeKind::Local)
          AppendOffset(out, localOffset);
        break;
      case 'z':
        AppendOffset(out, value.Kind() == DateTimeKind::Utc ? TimeSpan() : localOffset);
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

std::string FormatTimeSpan(TimeSpan span, std::string_view pattern) {
  // The smallest 64-bit value has no positive counterpart, so the largest span takes its place
  // before Duration() would have to negate it.
  const TimeSpan magnitude = span.Ticks() == INT64_MIN ? TimeSpan::MaxValue() : span.Duration();
  const int64_t fraction = magnitude.Ticks() % TimeSpan::kTicksPerSecond;
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (size_t used = AppendLiteral(out, pattern, i)) {
      i += used;
      continue;
    }
    const char c = pattern[i];
    const size_t n = RunLength(pattern, i);
    switch (c) {
      case 'd':
        // Days are the whole count and can outgrow the run length; the other parts wrap, so 25
        // hours under "hh:mm" read "01:00".
        AppendNumber(out, magnitude.Ticks() / TimeSpan::kTicksPerDay, static_cast<int>(n));
        break;
      case 'h':
        AppendNumber(out, magnitude.Hours(), n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendNumber(out, magnitude.Minutes(), n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, magnitude.Seconds(), n >= 2 ? 2 : 1);
        break;
      case 'f':
        AppendFraction(out, fraction, static_cast<int>(n > 7 ? 7 : n));
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

}  // namespace engine

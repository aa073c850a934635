#pragma once
// Text forms of dates, times and durations: the culture-independent forms the game stores and sends, and
// the lenient readers for dates that come from configs and servers. Pure functions; nothing reads a clock.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"
#include "engine/platform/TimeSpan.h"

namespace engine {

/// A date-time text as written: the clock reading and, when the text named one, its zone.
struct ParsedDateTime {
  DateTime clock;                  ///< The reading as written, unspecified kind.
  std::optional<TimeSpan> offset;  ///< Offset from UTC when the text had "Z" or "+hh:mm"; "Z" is zero.
};

/// Reads an ISO-8601-like date with an optional time of day, leniently: "2024-05-01", "2024-5-1",
/// "2024/05/01", "2024-05-01 10:00", "2024-05-01T10:00:00", "2024-05-01T10:00:00.1234567+02:00", "...Z",
/// offsets as +hh, +hhmm or +hh:mm; surrounding blanks ignored; more than 7 fraction digits are cut.
/// Answers nullopt for anything else or for a date that does not exist.
std::optional<ParsedDateTime> ParseDateTimeParts(std::string_view text);

/// ParseDateTimeParts made into one value: without a zone, the reading as written (unspecified kind);
/// with "Z" or an offset, the instant converted to UTC (UTC kind).
std::optional<DateTime> ParseDateTime(std::string_view text);

/// Reads "[-][d.]hh:mm[:ss[.fffffff]]"; a bare whole number is days. Hours 0-23, minutes and seconds
/// 0-59, 1 to 7 fraction digits. Anything else (or an overflow) gives nullopt.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

/// Reads an HTTP date: IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), RFC 850 ("Sunday, 06-Nov-94
/// 08:49:37 GMT"; two-digit years below 70 are 20xx) or asctime ("Sun Nov  6 08:49:37 1994"). UTC kind.
std::optional<DateTime> ParseHttpDate(std::string_view text);

/// IMF-fixdate of a UTC value ("Sun, 06 Nov 1994 08:49:37 GMT"); other kinds are written as they read.
std::string FormatHttpDate(DateTime utc);

/// The round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "Z" for a UTC value, by the local offset
/// ("+02:00") for a local value and by nothing for an unspecified one.
std::string FormatRoundTrip(DateTime value, TimeSpan localOffset = TimeSpan());

/// Formats with a custom pattern in the invariant culture: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h
/// mm m ss s f..fffffff tt, K and zzz (zone; local values use localOffset), text in '...' or "..." and
/// \x escapes kept literally, every other character copied. The whole pattern "o" or "O" is the
/// round-trip form, "s" the sortable "yyyy-MM-ddTHH:mm:ss".
std::string FormatDateTime(DateTime value, std::string_view pattern, TimeSpan localOffset = TimeSpan());

/// Formats the parts of a span: d (days), dd (at least two digits), hh, h, mm, m, ss, s, f..fffffff;
/// text in quotes and \x escapes literal, other characters copied ("mm:ss", "hh:mm:ss", "dd:hh:mm:ss").
/// Parts are of the span's absolute value (no sign is written), and hours stay below 24.
std::string FormatTimeSpan(TimeSpan span, std::string_view pattern);

}  // namespace engine

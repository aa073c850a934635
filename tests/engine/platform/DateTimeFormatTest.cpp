/*
 * Pins down the text forms of dates, time spans and HTTP dates in both directions. Most tests walk
 * a table of texts and expected values, with the text attached to each failure so that the broken
 * row can be found. Parsers answer bad input with an empty optional. Since DateTime equality
 * ignores the kind, tests that care about UTC or unspecified times check Kind() separately.
 * Round-trip tests feed a formatter's output to the matching parser, so the two sides have to
 * change together.
 */
#include "engine/platform/DateTimeFormat.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ParseDateTime, AcceptsTheSpellingsConfigsUse) {
  struct Case {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
  };
  // A text without an offset keeps its clock and stays Unspecified. One with 'Z' or an offset is
  // converted to UTC by subtracting the offset: 10:00 at +02:00 gives 08:00, 01:30 at -03:30 gives
  // 05:00, and 00:30 on 1 May at +01:00 falls back to 23:30 on 30 April.
  const Case cases[] = {
      {"2024-05-01", DateTime(2024, 5, 1), DateTimeKind::Unspecified},
      {"2024-5-1", DateTime(2024, 5, 1), DateTimeKind::Unspecified},
      {"2024/05/01", DateTime(2024, 5, 1), DateTimeKind::Unspecified},
      {"  2024-05-01  ", DateTime(2024, 5, 1), DateTimeKind::Unspecified},
      {"2024-05-01 10:00:00", DateTime(2024, 5, 1, 10, 0, 0), DateTimeKind::Unspecified},
      {"2024-05-01 7:05", DateTime(2024, 5, 1, 7, 5, 0), DateTimeKind::Unspecified},
      {"2024-05-01T10:00:00", DateTime(2024, 5, 1, 10, 0, 0), DateTimeKind::Unspecified},
      {"2024-05-01T10:00:00.5", DateTime(2024, 5, 1, 10, 0, 0, 500), DateTimeKind::Unspecified},
      {"2024-05-01T10:00:00Z", DateTime(2024, 5, 1, 10, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T10:00:00z", DateTime(2024, 5, 1, 10, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T10:00:00+02:00", DateTime(2024, 5, 1, 8, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T10:00:00+0200", DateTime(2024, 5, 1, 8, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T10:00:00+02", DateTime(2024, 5, 1, 8, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T01:30:00-03:30", DateTime(2024, 5, 1, 5, 0, 0), DateTimeKind::Utc},
      {"2024-05-01T00:30:00+01:00", DateTime(2024, 4, 30, 23, 30, 0), DateTimeKind::Utc},
      {"2024-05-01 10:00:00 Z", DateTime(2024, 5, 1, 10, 0, 0), DateTimeKind::Utc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseDateTime(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
    EXPECT_EQ(parsed->Kind(), c.kind);
  }
}

TEST(ParseDateTime, KeepsAllSevenFractionDigitsAndCutsMore) {
  auto seven = ParseDateTime("2024-05-01T10:00:00.1234567+02:00");
  ASSERT_TRUE(seven.has_value());
  // A tick is 100 ns, so seven fraction digits are exactly the ticks within the second. The offset
  // is a whole number of hours and can't disturb this remainder.
  EXPECT_EQ(seven->Ticks() % TimeSpan::kTicksPerSecond, 1'234'567);
  EXPECT_EQ(seven->Hour(), 8);
  auto nine = ParseDateTime("2024-05-01T10:00:00.123456789");
  ASSERT_TRUE(nine.has_value());
  // The digits 89 beyond the seventh are cut. Rounding would give 1'234'568 instead.
  EXPECT_EQ(nine->Ticks() % TimeSpan::kTicksPerSecond, 1'234'567);
}

TEST(ParseDateTime, PartsKeepTheWrittenOffset) {
  // Unlike ParseDateTime, which would turn this text into 15:00 UTC, the parts form leaves the
  // clock at 10:00 and hands over the offset of minus five hours beside it. A text without an
  // offset leaves that field empty, which is different from an offset of zero.
  auto parts = ParseDateTimeParts("2024-05-01T10:00:00-05:00");
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->clock, DateTime(2024, 5, 1, 10, 0, 0));
  ASSERT_TRUE(parts->offset.has_value());
  EXPECT_EQ(*parts->offset, -TimeSpan(5, 0, 0));
  EXPECT_FALSE(ParseDateTimeParts("2024-05-01")->offset.has_value());
}

TEST(ParseDateTime, RefusesWhatIsNotADate) {
  // Several rows look almost right: a 30 February, a year of two digits, mixed separators, an hour
  // without minutes, a point with no digits after it. The last row is well formed, but subtracting
  // its offset would land half an hour before 0001-01-01, the earliest date there is.
  for (const char* text : {"",
                           "hello",
                           "2024",
                           "2024-05",
                           "24-05-01",
                           "2024-13-01",
                           "2024-02-30",
                           "2024-05-01T",
                           "2024-05-01T10",
                           "2024-05-01T25:00",
                           "2024-05-01T10:60",
                           "2024-05-01T10:00:61",
                           "2024-05-01T10:00:00.",
                           "2024-05-01T10:00:00+15:00",
                           "2024-05-01T10:00:00+02:60",
                           "2024-05-01 garbage",
                           "2024-05/01",
                           "0000-01-01",
                           "2024-05-01T10:00:00ZZ",
                           "0001-01-01T00:30:00+01:00"}) {
    EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
  }
}

TEST(ParseTimeSpan, ReadsDaysHoursMinutesSecondsAndFraction) {
  struct Case {
    const char* text;
    int64_t ticks;
  };
  // A bare number means days, so "3" is three days, while two fields mean hours and minutes, so
  // "20:00" is twenty hours. The minus sign covers the whole text: "-01:30:00" is -90 minutes, not
  // -1 hour plus 30 minutes. One and a half seconds are 15'000'000 ticks.
  const Case cases[] = {
      {"1.00:00:00", TimeSpan::kTicksPerDay},
      {"20:00:00", 20 * TimeSpan::kTicksPerHour},
      {"20:00", 20 * TimeSpan::kTicksPerHour},
      {"0:05", 5 * TimeSpan::kTicksPerMinute},
      {"3", 3 * TimeSpan::kTicksPerDay},
      {"2.03:04", 2 * TimeSpan::kTicksPerDay + 3 * TimeSpan::kTicksPerHour + 4 * TimeSpan::kTicksPerMinute},
      {"00:00:01.5", 15'000'000},
      {"00:00:00.0000001", 1},
      {"00:00:00.1234567", 1'234'567},
      {"-01:30:00", -90 * TimeSpan::kTicksPerMinute},
      {"-2", -2 * TimeSpan::kTicksPerDay},
      {" 01:02:03 ", TimeSpan(1, 2, 3).Ticks()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseTimeSpan(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Ticks(), c.ticks);
  }
}

TEST(ParseTimeSpan, RefusesInvalidTexts) {
  // Hours stop at 23, so a full day has to be written with a day part. Eight fraction digits are
  // refused here, whereas ParseDateTime cuts the surplus. The last row is about range: a signed
  // 64-bit tick count ends during day 10675199, so 10675200 days no longer fit.
  for (const char* text :
       {"", "word", "24:00", "10:60", "10:00:60", "1.24:00", "00:00:00.12345678", "1:", "1.", ":30",
        "1:2:3:4", "00:00:00.", "--1", "1.5", "99999999999", "10675200.00:00"}) {
    EXPECT_FALSE(ParseTimeSpan(text).has_value()) << text;
  }
}

TEST(ParseHttpDate, ReadsTheThreeForms) {
  const DateTime expected(1994, 11, 6, 8, 49, 37, 0, DateTimeKind::Utc);
  // The same instant in three layouts: four-digit year with a comma, full weekday with a two-digit
  // year, and a form with the year last, where a one-digit day is padded by a space and no zone is
  // written. Upper and lower case don't matter.
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", "sun, 06 nov 1994 08:49:37 gmt"}) {
    SCOPED_TRACE(text);
    auto parsed = ParseHttpDate(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
  }
  // The two-digit year needs a century: 26 becomes 2026, while 94 in the rows above becomes 1994.
  EXPECT_EQ(ParseHttpDate("Thursday, 01-Jan-26 00:00:00 GMT"), DateTime(2026, 1, 1));
  EXPECT_EQ(ParseHttpDate("Wed Dec 31 23:59:59 2025"), DateTime(2025, 12, 31, 23, 59, 59));
}

TEST(ParseHttpDate, RefusesBrokenDates) {
  // HTTP dates are read more strictly than config dates. One-digit days and hours fail in the
  // comma form, the GMT mark is required there, and a full weekday name isn't accepted in the form
  // that ends with the year.
  for (const char* text : {"", "Sun, 06 Nov 1994 08:49:37", "Sun, 6 Nov 1994 08:49:37 GMT",
                           "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
                           "Sun, 06 Nov 1994 8:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT extra",
                           "06 Nov 1994", "Sunday Nov  6 08:49:37 1994", "Xyz, 06 Nov 1994 08:49:37 GMT"}) {
    EXPECT_FALSE(ParseHttpDate(text).has_value()) << text;
  }
}

TEST(FormatDateTime, PatternsTheGameUses) {
  const DateTime value(2026, 3, 7, 9, 5, 4, 123);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // The number of repeated letters picks the form: d gives 7, dd gives 07, ddd gives Sat, dddd
  // gives Saturday. Quoted text and a letter after a backslash are copied as they are, so HH\h
  // gives "09h". A pattern of the single letter "s" stands for a whole layout instead of the
  // seconds.
  const Case cases[] = {
      {"yyyy-MM-dd HHmmss", "2026-03-07 090504"},
      {"yyyy-MM-dd", "2026-03-07"},
      {"HH:mm:ss", "09:05:04"},
      {"dd.MM.yyyy", "07.03.2026"},
      {"d/M/yy H:m:s", "7/3/26 9:5:4"},
      {"yyyyMMdd-HHmmss.fff", "20260307-090504.123"},
      {"ddd dddd MMM MMMM", "Sat Saturday Mar March"},
      {"hh:mm tt", "09:05 AM"},
      {"'at' HH\\h", "at 09h"},
      {"s", "2026-03-07T09:05:04"},
      {"y yyyyy", "26 02026"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(value, c.pattern), c.expected) << c.pattern;
  // The twelve-hour clock has no hour 0: midnight prints as 12 AM, and 13:00 wraps to 1 PM.
  EXPECT_EQ(FormatDateTime(DateTime(2026, 3, 7, 0, 0, 0), "h tt"), "12 AM");
  EXPECT_EQ(FormatDateTime(DateTime(2026, 3, 7, 13, 0, 0), "h tt"), "1 PM");
}

TEST(FormatDateTime, RoundTripFormDependsOnKind) {
  // The parts constructor goes no finer than milliseconds, so the fraction of 1'234'567 ticks is
  // added to the tick count.
  const int64_t ticks = DateTime(2024, 5, 1, 10, 0, 0).Ticks() + 1'234'567;
  EXPECT_EQ(FormatRoundTrip(DateTime(ticks, DateTimeKind::Utc)), "2024-05-01T10:00:00.1234567Z");
  EXPECT_EQ(FormatRoundTrip(DateTime(ticks, DateTimeKind::Local), TimeSpan(2, 0, 0)),
            "2024-05-01T10:00:00.1234567+02:00");
  EXPECT_EQ(FormatRoundTrip(DateTime(ticks, DateTimeKind::Local), -TimeSpan(3, 30, 0)),
            "2024-05-01T10:00:00.1234567-03:30");
  EXPECT_EQ(FormatRoundTrip(DateTime(ticks)), "2024-05-01T10:00:00.1234567");
  EXPECT_EQ(FormatDateTime(DateTime(ticks, DateTimeKind::Utc), "o"), "2024-05-01T10:00:00.1234567Z");
}

TEST(FormatDateTime, RoundTripTextParsesBackToTheSameInstant) {
  const TimeSpan offset(5, 45, 0);
  // One tick before midnight with an offset of 5:45 is the harsh case: a rounded fraction would
  // push the value into the next day, and an offset cut to whole hours would shift it by 45
  // minutes. The parser returns 18:14:59.9999999 UTC, which ToLocalTime moves back.
  const DateTime local(DateTime(2031, 8, 9, 23, 59, 59).Ticks() + 9'999'999, DateTimeKind::Local);
  auto parsed = ParseDateTime(FormatRoundTrip(local, offset));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->ToLocalTime(offset), local);
  // The final 1 is a single tick, so it is lost if the text carries fewer than seven fraction
  // digits.
  const DateTime utc(638'000'000'000'000'001, DateTimeKind::Utc);
  EXPECT_EQ(ParseDateTime(FormatRoundTrip(utc)), utc);
}

TEST(FormatHttpDate, WritesImfFixdate) {
  const DateTime value(1994, 11, 6, 8, 49, 37, 0, DateTimeKind::Utc);
  EXPECT_EQ(FormatHttpDate(value), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(ParseHttpDate(FormatHttpDate(value)), value);
}

TEST(FormatTimeSpan, TimerTexts) {
  const TimeSpan span(2, 3, 4, 5, 678);
  struct Case {
    TimeSpan span;
    const char* pattern;
    const char* expected;
  };
  // Each letter prints one part of the span, and its count is a minimum width, so 123 days under
  // "dd" still print in full. The sign is dropped: minus 90 seconds gives "01:30", and a caller
  // that needs the minus has to add it.
  const Case cases[] = {
      {span, "mm:ss", "04:05"},
      {span, "hh:mm:ss", "03:04:05"},
      {span, "dd:hh:mm:ss", "02:03:04:05"},
      {span, "d'd' h'h'", "2d 3h"},
      {span, "ss.fff", "05.678"},
      {TimeSpan(123, 0, 0, 0), "dd:hh", "123:00"},
      {TimeSpan::FromSeconds(59), "mm:ss", "00:59"},
      {TimeSpan::FromSeconds(3600), "mm:ss", "00:00"},  // parts, not totals: an hour has no minute part
      {-TimeSpan(0, 1, 30), "mm:ss", "01:30"},
      {TimeSpan(), "hh:mm:ss", "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTimeSpan(c.span, c.pattern), c.expected) << c.pattern;
}

}  // namespace
}  // namespace engine

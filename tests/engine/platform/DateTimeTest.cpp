/*
 * Checks the calendar arithmetic of DateTime and TimeSpan, both of which rest on a count of 100 ns
 * ticks, for dates starting at 0001-01-01. Known tick counts tie the calendar to fixed points, and
 * conversions there and back cover the range between them. Two styles of failure are kept apart:
 * FromParts and FromTicks return an empty optional, while constructors and arithmetic throw.
 * Equality looks at ticks alone, so a kind that matters is compared on its own.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(DateTime, TicksMatchTheCalendar) {
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    int64_t ticks;
  };
  // The rows can be checked against each other: 10:00 on 1 May 2024 is 360'000'000'000 ticks after
  // midnight, which is 36'000 seconds of 10'000'000 ticks. The leap-day row with milliseconds
  // exercises every part at once.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000},
      {2024, 5, 1, 0, 0, 0, 0, 638'501'184'000'000'000},
      {2024, 5, 1, 10, 0, 0, 0, 638'501'544'000'000'000},
      {2024, 2, 29, 13, 45, 30, 123, 638'448'111'301'230'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    const DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    EXPECT_EQ(value.Ticks(), c.ticks);
    const DateTime back(c.ticks);
    EXPECT_EQ(back.Year(), c.year);
    EXPECT_EQ(back.Month(), c.month);
    EXPECT_EQ(back.Day(), c.day);
    EXPECT_EQ(back.Hour(), c.hour);
    EXPECT_EQ(back.Minute(), c.minute);
    EXPECT_EQ(back.Second(), c.second);
    EXPECT_EQ(back.Millisecond(), c.millisecond);
  }
  const DateTime last = DateTime::MaxValue();
  EXPECT_EQ(last.Year(), 9999);
  EXPECT_EQ(last.Month(), 12);
  EXPECT_EQ(last.Day(), 31);
  // The last value is one tick before midnight, not the last whole second or millisecond.
  EXPECT_EQ(last.TimeOfDay().Ticks(), TimeSpan::kTicksPerDay - 1);
}

// The years 1 to 9999 hold 3'652'059 days, so the loop ends before the first day number the
// constructor would refuse.
TEST(DateTime, CivilRoundTripOverManyDays) {
  // Every 37th day over the whole range: parts -> ticks -> parts must give the same date back.
  for (int64_t day = 0; day < 3'652'059; day += 37) {
    const DateTime value(day * TimeSpan::kTicksPerDay);
    const DateTime rebuilt(value.Year(), value.Month(), value.Day());
    // An assertion that stops the test, since one calendar mistake could otherwise report
    // thousands of failing days.
    ASSERT_EQ(rebuilt.Ticks(), value.Ticks()) << "day " << day;
  }
}

TEST(DateTime, ImpossibleDatesAreRefused) {
  // A century year is a leap year only if 400 divides it: 2000 has a 29 February, 1900 has none.
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29).has_value());
  EXPECT_TRUE(DateTime::FromParts(2024, 2, 29).has_value());
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29).has_value());
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
  EXPECT_FALSE(DateTime::FromParts(2024, 4, 31).has_value());
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
  EXPECT_FALSE(DateTime::FromParts(10000, 1, 1).has_value());
  EXPECT_FALSE(DateTime::FromParts(2024, 13, 1).has_value());
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24).has_value());
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 0, 60).has_value());
  // The same impossible date that FromParts reports as empty makes the constructor throw, so
  // unchecked input belongs in FromParts.
  EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1).has_value());
  EXPECT_FALSE(DateTime::FromTicks(-1).has_value());
}

TEST(DateTime, DayOfWeekDayOfYearAndDate) {
  EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(2024, 5, 1).DayOfWeek(), DayOfWeek::Wednesday);
  EXPECT_EQ(DateTime(2026, 12, 27).DayOfWeek(), DayOfWeek::Sunday);
  // 366 is the last day of a leap year; in 2023, 1 March is 31 + 28 + 1 = 60.
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2023, 3, 1).DayOfYear(), 60);
  const DateTime evening(2024, 5, 1, 21, 30, 15, 250, DateTimeKind::Local);
  EXPECT_EQ(evening.Date(), DateTime(2024, 5, 1));
  // Cutting off the time of day must not lose the kind, and the equality above wouldn't notice if
  // it did.
  EXPECT_EQ(evening.Date().Kind(), DateTimeKind::Local);
  EXPECT_EQ(evening.TimeOfDay(), TimeSpan(0, 21, 30, 15, 250));
}

TEST(DateTime, AddingRoundsToWholeMillisecondsAndKeepsKind) {
  const DateTime start(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc);
  // 1.5004 s is 1500.4 ms, which rounds to 1500 ms; 0.0005 s rounds half away from zero to 1 ms.
  EXPECT_EQ(start.AddSeconds(1.5004) - start, TimeSpan(15'000'000));
  EXPECT_EQ(start.AddSeconds(0.0005) - start, TimeSpan::FromMilliseconds(1));
  EXPECT_EQ(start.AddSeconds(-0.0005) - start, TimeSpan::FromMilliseconds(-1));
  EXPECT_EQ(start.AddDays(1.5), DateTime(2024, 5, 2, 12, 0, 0));
  EXPECT_EQ(start.AddHours(-1), DateTime(2024, 4, 30, 23, 0, 0));
  EXPECT_EQ(start.AddSeconds(30).Kind(), DateTimeKind::Utc);
  // AddTicks skips the rounding to milliseconds; seven ticks stay seven.
  EXPECT_EQ(start.AddTicks(7).Ticks() - start.Ticks(), 7);
}

TEST(DateTime, AddingMonthsClampsTheDay) {
  // The day is cut to the length of the target month: 31 January plus one month is 29 February in
  // 2024 but 28 February in 2023. A day that exists in the target month stays, as in the step back
  // over the year's end.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
  EXPECT_EQ(DateTime(2024, 3, 15, 8, 0, 0).AddMonths(-3), DateTime(2023, 12, 15, 8, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
}

TEST(DateTime, LeavingTheCalendarThrows) {
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  // One month after December 9999 would fall in the year 10000.
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
  // Far beyond 64 bits, so the amount has to be rejected as a floating value; converting it to an
  // integer first is undefined behaviour in C++.
  EXPECT_THROW(DateTime().AddSeconds(1e300), std::out_of_range);
  // The milliseconds fit in 64 bits, but ten thousand times as many ticks don't.
  EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(INT64_MAX), std::out_of_range);
}

TEST(DateTime, ComparisonAndSubtractionIgnoreKind) {
  const DateTime utc(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc);
  const DateTime local(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Local);
  // The two values name different instants in most time zones, yet they compare equal because only
  // the clock reading counts. Convert both to one kind before comparing real instants.
  EXPECT_EQ(utc, local);
  EXPECT_EQ(local - utc, TimeSpan());
  EXPECT_LT(utc, utc.AddTicks(1));
  EXPECT_GT(utc + TimeSpan(0, 0, 1), local);
}

TEST(DateTime, UnixTimeUsesTheValuesOwnClock) {
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Utc).ToUnixTimeSeconds(), 30);
  // A local value isn't converted first: the seconds are counted from 1970 on its own clock.
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 30, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 30);
  // Truncation toward zero, also before 1970.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixTimeSeconds(), 0);
  // This is 1.5 seconds before 1970 and gives -1; rounding down would give -2.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 58, 500).ToUnixTimeSeconds(), -1);
  EXPECT_EQ(DateTime(2024, 5, 1, 0, 0, 1, 250).ToUnixTimeMilliseconds(), 1'714'521'601'250);
  const DateTime fromSeconds = DateTime::FromUnixTimeSeconds(1'714'521'600);
  EXPECT_EQ(fromSeconds, DateTime(2024, 5, 1));
  EXPECT_EQ(fromSeconds.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1500), DateTime(1970, 1, 1, 0, 0, 1, 500));
}

TEST(DateTime, TimeZoneConversionsFollowTheKind) {
  // The offset is passed in, so the results don't depend on the time zone of the machine that runs
  // the test.
  const TimeSpan plusTwo(2, 0, 0);
  const DateTime local(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Local);
  const DateTime utc = local.ToUniversalTime(plusTwo);
  EXPECT_EQ(utc, DateTime(2024, 5, 1, 8, 0, 0));
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.ToUniversalTime(plusTwo), utc) << "a UTC value stays as it is";
  EXPECT_EQ(utc.ToLocalTime(plusTwo), local);
  EXPECT_EQ(utc.ToLocalTime(plusTwo).Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToLocalTime(plusTwo), local) << "a local value stays as it is";
  const DateTime unspecified(2024, 5, 1, 10, 0, 0);
  // An unspecified value is taken as local on the way to UTC, 10:00 to 08:00, but as UTC on the
  // way to local, 10:00 to 12:00. Calling both in turn on the original value therefore gives no
  // round trip.
  EXPECT_EQ(unspecified.ToUniversalTime(plusTwo), DateTime(2024, 5, 1, 8, 0, 0));
  EXPECT_EQ(unspecified.ToLocalTime(plusTwo), DateTime(2024, 5, 1, 12, 0, 0));
  // Conversion stops at the first representable moment, where adding a negative amount would
  // throw.
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime(plusTwo), DateTime::MinValue()) << "saturates at the edge";
}

TEST(TimeSpan, PartsAndTotals) {
  const TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  // 86'400 + 7'200 + 180 + 4.005 seconds.
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.005);
  EXPECT_DOUBLE_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
  const TimeSpan negative = -span;
  EXPECT_EQ(negative.Days(), -1);
  // Each part carries the sign of the span, so -span has -2 hours, not 22 hours on top of a
  // further negative day.
  EXPECT_EQ(negative.Hours(), -2);
  EXPECT_EQ(negative.Duration(), span);
  // Parts beyond their usual range carry over: 90 minutes become an hour and a half.
  EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
}

TEST(TimeSpan, FloatingFactoriesRoundToMilliseconds) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5004).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).Ticks(), -10'000);
  EXPECT_EQ(TimeSpan::FromDays(1.5), TimeSpan(36, 0, 0));
  EXPECT_EQ(TimeSpan::FromMinutes(2.5), TimeSpan(0, 2, 30));
  EXPECT_EQ(TimeSpan::FromHours(100).Days(), 4);
  // A span that overflows throws std::overflow_error, whereas leaving the calendar throws
  // std::out_of_range; a handler for one doesn't catch the other.
  EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
}

}  // namespace
}  // namespace engine

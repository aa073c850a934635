#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock(DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
  EXPECT_EQ(clock.UtcNow(), DateTime(2024, 5, 1, 10, 0, 0));
  EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(clock.LocalNow(), DateTime(2024, 5, 1, 12, 0, 0));
  EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
  clock.Advance(TimeSpan(0, 30, 0));
  EXPECT_EQ(clock.UtcNow(), DateTime(2024, 5, 1, 10, 30, 0));
  clock.SetUtcOffset(-TimeSpan(5, 0, 0));
  EXPECT_EQ(clock.LocalNow(), DateTime(2024, 5, 1, 5, 30, 0));
  clock.SetUtcNow(DateTime(2030, 1, 1, 0, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc) << "the manual clock always answers UTC";
}

TEST(ManualClock, ConvertsBetweenLocalAndUtc) {
  ManualClock clock(DateTime(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc), TimeSpan(9, 0, 0));
  const DateTime local(2024, 5, 1, 9, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(clock.ToUtc(local), DateTime(2024, 5, 1, 0, 0, 0));
  EXPECT_EQ(clock.ToUtc(local).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(clock.ToLocal(clock.ToUtc(local)), local);
  EXPECT_EQ(clock.ToLocal(local), local);
}

// The system clock is read only to check it is sane and follows TZ; the offsets are fixed zones, so
// the result does not depend on the machine's own zone or on the date.
TEST(SystemClock, ReadsNowAndTheZoneFromTz) {
  const char* previous = std::getenv("TZ");
  const std::string saved = previous ? previous : "";
  setenv("TZ", "UTC-3", 1);  // POSIX sign: three hours east of UTC
  tzset();
  SystemClock clock;
  const DateTime now = clock.UtcNow();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  EXPECT_GT(now, DateTime(2020, 1, 1));
  EXPECT_LT(now, DateTime(2200, 1, 1));
  EXPECT_EQ(clock.UtcOffset(), TimeSpan(3, 0, 0));
  const DateTime utc(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(clock.ToLocal(utc), DateTime(2024, 5, 1, 3, 0, 0));
  if (previous)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace engine

/*
 * Converts readings between UTC and the device's wall clock. The shared conversions ask the
 * concrete clock for an offset and leave the shift to DateTime. One clock reads the operating
 * system; the other holds a time and offset under a mutex and uses that single offset for each
 * instant.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime IClock::ToLocal(DateTime value) const {
  if (value.Kind() == DateTimeKind::Local) return value;
  return value.ToLocalTime(UtcOffsetAt(value.SpecifyKind(DateTimeKind::Utc)));
}

// With +1 h in winter and +2 h in summer, converting a July 12:00 in January first guesses 11:00
// UTC, finds +2 h there and returns 10:00 UTC.
DateTime IClock::ToUtc(DateTime value) const {
  if (value.Kind() == DateTimeKind::Utc) return value;
  // Take the offset at the instant this reading would be with the current offset; it is exact except in
  // the hour around a daylight-saving switch, where a local reading is ambiguous anyway.
  const DateTime guess = value.ToUniversalTime(UtcOffset());
  return value.ToUniversalTime(UtcOffsetAt(guess));
}

DateTime SystemClock::UtcNow() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // One tick is 100 ns, hence the division by 100.
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return DateTime(DateTime::kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

TimeSpan SystemClock::UtcOffset() const {
  return UtcOffsetAt(UtcNow());
}

TimeSpan SystemClock::UtcOffsetAt(DateTime utc) const {
  const std::time_t seconds = static_cast<std::time_t>(utc.ToUnixTimeSeconds());
  std::tm local{};
  // If the C library cannot break the time down, the offset is zero, so local time equals UTC.
  if (localtime_r(&seconds, &local) == nullptr) return TimeSpan();
  return TimeSpan(local.tm_gmtoff * TimeSpan::kTicksPerSecond);
}

ManualClock::ManualClock(DateTime utcNow, TimeSpan utcOffset)
    : utcNow_(utcNow.SpecifyKind(DateTimeKind::Utc)), utcOffset_(utcOffset) {}

DateTime ManualClock::UtcNow() const {
  std::lock_guard lock(mutex_);
  return utcNow_;
}

TimeSpan ManualClock::UtcOffset() const {
  std::lock_guard lock(mutex_);
  return utcOffset_;
}

void ManualClock::SetUtcNow(DateTime utcNow) {
  std::lock_guard lock(mutex_);
  utcNow_ = utcNow.SpecifyKind(DateTimeKind::Utc);
}

void ManualClock::SetUtcOffset(TimeSpan utcOffset) {
  std::lock_guard lock(mutex_);
  utcOffset_ = utcOffset;
}

void ManualClock::Advance(TimeSpan span) {
  std::lock_guard lock(mutex_);
  utcNow_ = utcNow_ + span;
}

}  // namespace engine

#pragma once
// The wall clock, injected: game code never reads the system time itself, so tests run on a clock they
// set by hand.

#include <mutex>

#include "engine/platform/DateTime.h"

namespace engine {

/// Source of the current date and time and of the device's time zone.
class IClock {
 public:
  virtual ~IClock() = default;
  /// Now, UTC kind.
  virtual DateTime UtcNow() const = 0;
  /// The device's current offset from UTC (local = UTC + offset), daylight saving included.
  virtual TimeSpan UtcOffset() const = 0;
  /// The offset that applied (or will apply) at this UTC instant; by default the current one.
  virtual TimeSpan UtcOffsetAt(DateTime utc) const {
    (void)utc;
    return UtcOffset();
  }
  /// Now on the device's wall clock, local kind.
  DateTime LocalNow() const { return ToLocal(UtcNow()); }
  /// A UTC (or unspecified) value on the local wall clock, with the offset of that instant.
  DateTime ToLocal(DateTime value) const;
  /// A local (or unspecified) value in UTC; uses the offset of the instant it names, near enough.
  DateTime ToUtc(DateTime value) const;
};

/// The operating system's clock and time zone (TZ / /etc/localtime through the C library).
class SystemClock final : public IClock {
 public:
  DateTime UtcNow() const override;
  TimeSpan UtcOffset() const override;
  TimeSpan UtcOffsetAt(DateTime utc) const override;
};

/// A clock that moves only when told to; for tests. Thread-safe.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(DateTime utcNow = DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                       TimeSpan utcOffset = TimeSpan());
  DateTime UtcNow() const override;
  TimeSpan UtcOffset() const override;
  /// Sets the current time; a local or unspecified value is taken as UTC.
  void SetUtcNow(DateTime utcNow);
  void SetUtcOffset(TimeSpan utcOffset);
  /// Moves the clock forward (or back, for a negative span).
  void Advance(TimeSpan span);

 private:
  mutable std::mutex mutex_;
  DateTime utcNow_;
  TimeSpan utcOffset_;
};

}  // namespace engine

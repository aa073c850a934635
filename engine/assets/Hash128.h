#pragma once
// A 128-bit content version, written as 32 lower-case hex digits (the first 16 are `high`). All zero
// means "no version".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
  uint64_t high = 0;
  uint64_t low = 0;

  /// Exactly 32 hex digits (either case); anything else is nullopt.
  static std::optional<Hash128> Parse(std::string_view text);
  /// 32 lower-case hex digits; Parse gives the same value back.
  std::string ToString() const;
  /// Not all zero.
  bool IsValid() const { return high != 0 || low != 0; }
  bool operator==(const Hash128&) const = default;
};

}  // namespace engine

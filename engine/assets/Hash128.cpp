/*
 * Converts a 128-bit value to and from hex text, with the most significant digit first in both
 * directions.
 */
#include "engine/assets/Hash128.h"

namespace engine {

std::optional<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Hash128 hash;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    uint64_t& half = i < 16 ? hash.high : hash.low;
    // Each digit pushes the earlier ones up by four bits: after "7", an "f" gives 7 * 16 + 15 =
    // 127.
    half = (half << 4) | digit;
  }
  return hash;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    // Works from the lowest digit backwards, so i = 0 fills position 15 here and position 31
    // below.
    out[static_cast<size_t>(15 - i)] = kDigits[(high >> (4 * i)) & 0xF];
    out[static_cast<size_t>(31 - i)] = kDigits[(low >> (4 * i)) & 0xF];
  }
  return out;
}

}  // namespace engine

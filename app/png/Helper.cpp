/*
 * Reverses byte order by shifting and masking unsigned values, so 0x11223344 becomes 0x44332211,
 * and compares byte runs.
 */
#include "app/png/Helper.h"

#include <algorithm>
#include <stdexcept>

namespace game::LibTextPNG {

uint32_t Helper::ConvertEndian(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
// Goes through the unsigned overload because shifting a negative value right would bring in copies
// of the sign bit.
int32_t Helper::ConvertEndian(int32_t v) { return static_cast<int32_t>(ConvertEndian(static_cast<uint32_t>(v))); }
uint16_t Helper::ConvertEndian(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
int16_t Helper::ConvertEndian(int16_t v) { return static_cast<int16_t>(ConvertEndian(static_cast<uint16_t>(v))); }

void Helper::ConvertEndian(std::span<uint8_t> bytes) {
  if (bytes.size() % 2 != 0) throw std::runtime_error("byte array length must multiply of 2");
  // Reverses the span as a whole, not pair by pair: 01 02 03 04 becomes 04 03 02 01.
  std::reverse(bytes.begin(), bytes.end());
}

bool Helper::IsBytesEqual(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace game::LibTextPNG

/*
 * Computes both checksums a byte at a time; the CRC goes through a 256-entry table that is built
 * on first use and shared by later calls.
 */
#include "app/png/CrcHelper.h"

namespace game::LibTextPNG {

const std::array<uint32_t, 256>& CrcHelper::CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Runs one byte value through eight single-bit steps, low bit first, which Update then
      // replaces by one lookup. For n = 128, seven shifts leave 1 and the eighth step gives
      // 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t CrcHelper::Update(uint32_t value, std::span<const uint8_t> bytes) {
  const auto& table = CrcTable();
  for (uint8_t b : bytes) value = table[(value ^ b) & 0xFF] ^ (value >> 8);
  return value;
}

uint32_t CrcHelper::Calculate(std::span<const uint8_t> bytes) { return ~Update(0xFFFFFFFFu, bytes); }

uint32_t CrcHelper::CalculateAdler32(std::span<const uint8_t> bytes) {
  constexpr uint32_t kMod = 65521;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
  uint32_t a = 1, b = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t end = std::min(bytes.size(), i + 5552);
    for (; i < end; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  // The running sum of sums goes in the high half: the single byte 01 gives a = 2 and b = 2, so
  // 0x00020002; empty input gives 1.
  return (b << 16) | a;
}

}  // namespace game::LibTextPNG

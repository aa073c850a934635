#pragma once
// The two checksums of PNG files: the chunk CRC-32 and the Adler-32 that closes a zlib stream.

#include <array>
#include <cstdint>
#include <span>

namespace game::LibTextPNG {

class CrcHelper {
 public:
  /// The table of the reflected polynomial 0xEDB88320.
  static const std::array<uint32_t, 256>& CrcTable();
  /// CRC-32 of the bytes.
  static uint32_t Calculate(std::span<const uint8_t> bytes);
  /// Continues a CRC register (not complemented) over more bytes; start with 0xFFFFFFFF and complement
  /// the end result. Lets a chunk's type and data be summed without joining them.
  static uint32_t Update(uint32_t value, std::span<const uint8_t> bytes);
  /// Adler-32 of the bytes.
  static uint32_t CalculateAdler32(std::span<const uint8_t> bytes);
};

}  // namespace game::LibTextPNG

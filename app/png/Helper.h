#pragma once
// Byte-order helpers: PNG numbers are big-endian, the stream helpers read and write little-endian.

#include <cstdint>
#include <span>

namespace game::LibTextPNG {

class Helper {
 public:
  static uint32_t ConvertEndian(uint32_t value);
  static int32_t ConvertEndian(int32_t value);
  static uint16_t ConvertEndian(uint16_t value);
  static int16_t ConvertEndian(int16_t value);
  /// Reverses the bytes in place; an odd length throws std::runtime_error.
  static void ConvertEndian(std::span<uint8_t> bytes);
  /// Same length and same bytes.
  static bool IsBytesEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);
};

}  // namespace game::LibTextPNG

#pragma once
// Checksums and deflate streams over zlib. Inflating data from outside is bounded: the caller names the
// largest output it accepts, and a stream that would grow past it is an error, not a memory spike.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Stream framing: zlib (2-byte header and Adler-32 trailer, as in PNG) or raw deflate.
enum class DeflateFormat { Zlib, Raw };

/// Static helpers; thread-safe.
class Compression {
 public:
  /// CRC-32 (the zip / PNG one); pass a previous result as `crc` to continue over more bytes.
  static uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
  /// Adler-32; pass a previous result as `adler` to continue (start value 1).
  static uint32_t Adler32(std::span<const uint8_t> bytes, uint32_t adler = 1);

  /// Compresses at zlib level 0..9 (-1: zlib's default).
  static std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes, DeflateFormat format, int level = -1);
  /// Decompresses one whole stream. nullopt with a reason in *error for damaged or truncated data, bytes
  /// after the end of the stream, or output that would exceed maxOutputBytes.
  static std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> bytes, DeflateFormat format,
                                                     size_t maxOutputBytes, std::string* error = nullptr);
};

}  // namespace engine

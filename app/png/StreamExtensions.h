#pragma once
// Byte-stream helpers of the chunk code: exact reads, little-endian numbers (PNG's big-endian fields are
// these plus Helper::ConvertEndian), C strings and the zlib wrapping of compressed text.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/png/ByteStream.h"

namespace game::LibTextPNG {

class StreamExtensions {
 public:
  /// Largest text a compressed chunk may inflate to. A doll record is a few kilobytes; the cap keeps a
  /// hostile picture from claiming memory with a tiny, highly compressed chunk.
  static constexpr size_t kMaxUncompressedBytes = 1u << 20;

  /// Exactly count bytes; fewer available throws std::runtime_error("End reached.").
  static std::vector<uint8_t> ReadBytes(ByteStream& stream, int64_t count);

  // Exact little-endian reads; a short read throws EndOfStreamException. A char is one 16-bit code unit.
  static char16_t ReadChar(ByteStream& stream);
  static int16_t ReadInt16(ByteStream& stream);
  static uint16_t ReadUInt16(ByteStream& stream);
  static int32_t ReadInt32(ByteStream& stream);
  static uint32_t ReadUInt32(ByteStream& stream);
  static int64_t ReadInt64(ByteStream& stream);
  static uint64_t ReadUInt64(ByteStream& stream);

  // Reads at a position (or at the current one) and puts the position back.
  static std::vector<uint8_t> PeekBytes(ByteStream& stream, size_t position, int64_t count);
  static char16_t PeekChar(ByteStream& stream);
  static char16_t PeekChar(ByteStream& stream, size_t position);
  static int16_t PeekInt16(ByteStream& stream);
  static int16_t PeekInt16(ByteStream& stream, size_t position);
  static uint16_t PeekUInt16(ByteStream& stream);
  static uint16_t PeekUInt16(ByteStream& stream, size_t position);
  static int32_t PeekInt32(ByteStream& stream);
  static int32_t PeekInt32(ByteStream& stream, size_t position);
  static uint32_t PeekUInt32(ByteStream& stream);
  static uint32_t PeekUInt32(ByteStream& stream, size_t position);
  static int64_t PeekInt64(ByteStream& stream);
  static int64_t PeekInt64(ByteStream& stream, size_t position);
  static uint64_t PeekUInt64(ByteStream& stream);
  static uint64_t PeekUInt64(ByteStream& stream, size_t position);

  // Little-endian writes; the positioned forms put the position back afterwards.
  static void WriteBytes(ByteStream& stream, std::span<const uint8_t> bytes);
  static void WriteBytes(ByteStream& stream, size_t position, std::span<const uint8_t> bytes);
  static void WriteByte(ByteStream& stream, size_t position, uint8_t value);
  static void WriteInt16(ByteStream& stream, int16_t value);
  static void WriteInt16(ByteStream& stream, size_t position, int16_t value);
  static void WriteUInt16(ByteStream& stream, uint16_t value);
  static void WriteUInt16(ByteStream& stream, size_t position, uint16_t value);
  static void WriteInt32(ByteStream& stream, int32_t value);
  static void WriteInt32(ByteStream& stream, size_t position, int32_t value);
  static void WriteUInt32(ByteStream& stream, uint32_t value);
  static void WriteUInt32(ByteStream& stream, size_t position, uint32_t value);
  static void WriteInt64(ByteStream& stream, int64_t value);
  static void WriteInt64(ByteStream& stream, size_t position, int64_t value);
  static void WriteUInt64(ByteStream& stream, uint64_t value);
  static void WriteUInt64(ByteStream& stream, size_t position, uint64_t value);

  /// Bytes up to a 0 byte (consumed) or the end, each byte the character of that code (Latin-1), as UTF-8.
  static std::string GetCString(ByteStream& stream);
  /// The same, also giving the number of text bytes (without the 0 byte).
  static std::string GetCString(ByteStream& stream, int64_t& byteCount);
  /// The zlib form: 0x78 0xDA, raw deflate data (two bytes 03 00 for empty input), Adler-32 big-endian.
  static std::vector<uint8_t> CompressZ(std::span<const uint8_t> bytes);
  /// Unwraps a zlib stream of `length` bytes at the position and checks its Adler-32. Throws for short
  /// data ("End reached."), corrupt deflate data, text past kMaxUncompressedBytes and a checksum mismatch.
  static std::vector<uint8_t> UncompressZ(ByteStream& stream, int64_t length);
};

}  // namespace game::LibTextPNG

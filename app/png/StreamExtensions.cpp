/*
 * Reads, peeks and writes little-endian numbers on a ByteStream, and handles C strings and
 * zlib-wrapped data. The public number functions are thin names over four templates, so byte order
 * and position handling are decided there. Peeks and positioned writes move the stream's own
 * position and set it back. A truncated number throws EndOfStreamException, while a truncated run
 * of bytes throws a plain std::runtime_error. CompressZ and UncompressZ deal with the zlib header
 * and Adler-32 themselves and leave only the raw deflate data to the compression code.
 */
#include "app/png/StreamExtensions.h"

#include <array>
#include <stdexcept>

#include <zlib.h>

#include "app/png/CrcHelper.h"
#include "app/png/Helper.h"
#include "app/png/PngErrors.h"
#include "engine/platform/Compression.h"
#include "foundation/helpers/CsFormat.h"

namespace game::LibTextPNG {
namespace {

// Builds the value by shifts, so the result does not depend on the host's byte order: bytes 34 12
// give 0x1234. A short read throws after consuming the bytes that were left.
template <class T>
T ReadLittle(ByteStream& stream) {
  std::array<uint8_t, sizeof(T)> bytes{};
  if (stream.Read(bytes) != bytes.size()) throw EndOfStreamException();
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return static_cast<T>(value);
}

// Puts the position back on both paths, so a failed peek also leaves the stream where it was
// before the exception goes on.
template <class T>
T PeekLittle(ByteStream& stream, size_t position) {
  const size_t saved = stream.Position();
  stream.SetPosition(position);
  try {
    T value = ReadLittle<T>(stream);
    stream.SetPosition(saved);
    return value;
  } catch (...) {
    stream.SetPosition(saved);
    throw;
  }
}

template <class T>
void WriteLittle(ByteStream& stream, T value) {
  std::array<uint8_t, sizeof(T)> bytes{};
  // Widening first lets one loop serve signed and unsigned types: an int16_t of -2 becomes
  // 0xFFFFFFFFFFFFFFFE, and its low two bytes go out as FE FF.
  const auto raw = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
  stream.Write(bytes);
}

// Lets an earlier field be filled in while appending goes on: with the stream at 20, writing at 0
// leaves it at 20.
template <class T>
void WriteLittleAt(ByteStream& stream, size_t position, T value) {
  const size_t saved = stream.Position();
  stream.SetPosition(position);
  WriteLittle(stream, value);
  stream.SetPosition(saved);
}

// Owns a zlib inflate state for one call.
class RawInflater {
 public:
  RawInflater() {
    // Negative window bits make zlib expect raw deflate data without header or trailer;
    // UncompressZ takes those off itself.
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflate could not start");
  }
  ~RawInflater() { inflateEnd(&z_); }
  // A copy would share zlib's internal state, and both destructors would then release it.
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // Inflates until the deflate stream ends or the input runs out, like a deflate stream read to its end.
  std::vector<uint8_t> Run(std::span<const uint8_t> input, size_t cap) {
    std::vector<uint8_t> out;
    out.reserve(std::min(cap, input.size() * 2));
    z_.next_in = const_cast<Bytef*>(input.data());
    z_.avail_in = static_cast<uInt>(input.size());
    std::array<uint8_t, 16384> chunk{};
    while (true) {
      z_.next_out = chunk.data();
      z_.avail_out = static_cast<uInt>(chunk.size());
      const int rc = inflate(&z_, Z_NO_FLUSH);
      const size_t produced = chunk.size() - z_.avail_out;
      // Tested before the piece is appended, so out never holds more than cap bytes; output of
      // exactly cap bytes passes.
      if (out.size() + produced > cap) {
        throw std::runtime_error(Format("Compressed text inflates past {0} bytes.", cap));
      }
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
      if (rc == Z_STREAM_END) break;
      // Z_BUF_ERROR means no progress was possible. What was inflated so far is returned, and the
      // Adler-32 comparison in UncompressZ then decides whether it is accepted.
      if (rc == Z_BUF_ERROR && z_.avail_in == 0) break;  // input used up before the final block
      if (rc != Z_OK) {
        throw std::invalid_argument(std::string("Corrupt deflate data: ") + (z_.msg ? z_.msg : "unknown error"));
      }
      // Z_OK with no input left can still have output pending, as when the 16384-byte chunk was
      // just filled, so the loop goes on until a round produces nothing.
      if (z_.avail_in == 0 && produced == 0) break;
    }
    return out;
  }

 private:
  z_stream z_{};
};

}  // namespace

std::vector<uint8_t> StreamExtensions::ReadBytes(ByteStream& stream, int64_t count) {
  // Negative counts fail here too, which is how a length below 6 in UncompressZ ends as "End
  // reached." The position goes to the end, as though the remaining bytes had been read.
  if (count < 0 || static_cast<uint64_t>(count) > stream.Remaining()) {
    stream.SetPosition(stream.Length());
    throw std::runtime_error("End reached.");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  stream.Read(bytes);
  return bytes;
}

char16_t StreamExtensions::ReadChar(ByteStream& s) { return ReadLittle<char16_t>(s); }
int16_t StreamExtensions::ReadInt16(ByteStream& s) { return ReadLittle<int16_t>(s); }
uint16_t StreamExtensions::ReadUInt16(ByteStream& s) { return ReadLittle<uint16_t>(s); }
int32_t StreamExtensions::ReadInt32(ByteStream& s) { return ReadLittle<int32_t>(s); }
uint32_t StreamExtensions::ReadUInt32(ByteStream& s) { return ReadLittle<uint32_t>(s); }
int64_t StreamExtensions::ReadInt64(ByteStream& s) { return ReadLittle<int64_t>(s); }
uint64_t StreamExtensions::ReadUInt64(ByteStream& s) { return ReadLittle<uint64_t>(s); }

std::vector<uint8_t> StreamExtensions::PeekBytes(ByteStream& stream, size_t position, int64_t count) {
  const size_t saved = stream.Position();
  stream.SetPosition(position);
  try {
    auto bytes = ReadBytes(stream, count);
    stream.SetPosition(saved);
    return bytes;
  } catch (...) {
    // A failing ReadBytes leaves the position at the end of the stream; without this line the
    // caller would see it moved.
    stream.SetPosition(saved);
    throw;
  }
}

char16_t StreamExtensions::PeekChar(ByteStream& s) { return PeekLittle<char16_t>(s, s.Position()); }
char16_t StreamExtensions::PeekChar(ByteStream& s, size_t p) { return PeekLittle<char16_t>(s, p); }
int16_t StreamExtensions::PeekInt16(ByteStream& s) { return PeekLittle<int16_t>(s, s.Position()); }
int16_t StreamExtensions::PeekInt16(ByteStream& s, size_t p) { return PeekLittle<int16_t>(s, p); }
uint16_t StreamExtensions::PeekUInt16(ByteStream& s) { return PeekLittle<uint16_t>(s, s.Position()); }
uint16_t StreamExtensions::PeekUInt16(ByteStream& s, size_t p) { return PeekLittle<uint16_t>(s, p); }
int32_t StreamExtensions::PeekInt32(ByteStream& s) { return PeekLittle<int32_t>(s, s.Position()); }
int32_t StreamExtensions::PeekInt32(ByteStream& s, size_t p) { return PeekLittle<int32_t>(s, p); }
uint32_t StreamExtensions::PeekUInt32(ByteStream& s) { return PeekLittle<uint32_t>(s, s.Position()); }
uint32_t StreamExtensions::PeekUInt32(ByteStream& s, size_t p) { return PeekLittle<uint32_t>(s, p); }
int64_t StreamExtensions::PeekInt64(ByteStream& s) { return PeekLittle<int64_t>(s, s.Position()); }
int64_t StreamExtensions::PeekInt64(ByteStream& s, size_t p) { return PeekLittle<int64_t>(s, p); }
uint64_t StreamExtensions::PeekUInt64(ByteStream& s) { return PeekLittle<uint64_t>(s, s.Position()); }
uint64_t StreamExtensions::PeekUInt64(ByteStream& s, size_t p) { return PeekLittle<uint64_t>(s, p); }

void StreamExtensions::WriteBytes(ByteStream& s, std::span<const uint8_t> bytes) { s.Write(bytes); }
void StreamExtensions::WriteBytes(ByteStream& s, size_t position, std::span<const uint8_t> bytes) {
  const size_t saved = s.Position();
  s.SetPosition(position);
  s.Write(bytes);
  s.SetPosition(saved);
}
void StreamExtensions::WriteByte(ByteStream& s, size_t p, uint8_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteInt16(ByteStream& s, int16_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteInt16(ByteStream& s, size_t p, int16_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteUInt16(ByteStream& s, uint16_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteUInt16(ByteStream& s, size_t p, uint16_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteInt32(ByteStream& s, int32_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteInt32(ByteStream& s, size_t p, int32_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteUInt32(ByteStream& s, uint32_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteUInt32(ByteStream& s, size_t p, uint32_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteInt64(ByteStream& s, int64_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteInt64(ByteStream& s, size_t p, int64_t v) { WriteLittleAt(s, p, v); }
void StreamExtensions::WriteUInt64(ByteStream& s, uint64_t v) { WriteLittle(s, v); }
void StreamExtensions::WriteUInt64(ByteStream& s, size_t p, uint64_t v) { WriteLittleAt(s, p, v); }

std::string StreamExtensions::GetCString(ByteStream& stream) {
  int64_t byteCount = 0;
  return GetCString(stream, byteCount);
}

std::string StreamExtensions::GetCString(ByteStream& stream, int64_t& byteCount) {
  byteCount = 0;
  std::string text;
  text.reserve(80);
  // ReadByte gives 0 for the terminator and -1 at the end of the stream, so b > 0 stops at either
  // one.
  for (int b = stream.ReadByte(); b > 0; b = stream.ReadByte()) {
    ++byteCount;
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // Codes 0x80 to 0xFF take two UTF-8 bytes: 0xE9 becomes C3 A9. byteCount still rises by one,
      // so it counts bytes in the stream, not in the result.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

std::vector<uint8_t> StreamExtensions::CompressZ(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out{0x78, 0xDA};
  if (bytes.empty()) {
    // 03 00 is a complete final deflate block without data; with the checksum of empty input the
    // whole result is 78 DA 03 00 00 00 00 01.
    out.push_back(0x03);
    out.push_back(0x00);
  } else {
    std::vector<uint8_t> deflated = engine::Compression::Deflate(bytes, engine::DeflateFormat::Raw, -1);
    out.insert(out.end(), deflated.begin(), deflated.end());
  }
  const uint32_t adler = CrcHelper::CalculateAdler32(bytes);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}

std::vector<uint8_t> StreamExtensions::UncompressZ(ByteStream& stream, int64_t length) {
  ReadBytes(stream, 2);  // header: method, window and check bits are not examined
  // Of the length bytes, 2 are the header just read and 4 the checksum read below: the 8-byte form
  // of empty input leaves 2 bytes of deflate data.
  const std::vector<uint8_t> deflated = ReadBytes(stream, length - 6);
  std::vector<uint8_t> inflated;
  {
    RawInflater inflater;
    inflated = inflater.Run(deflated, kMaxUncompressedBytes);
  }
  std::vector<uint8_t> stored = ReadBytes(stream, 4);
  // The bytes are joined little-endian and then swapped, so a stored 00 00 00 01 gives 1.
  const uint32_t expected = Helper::ConvertEndian(
      static_cast<uint32_t>(stored[0] | (stored[1] << 8) | (stored[2] << 16) | (static_cast<uint32_t>(stored[3]) << 24)));
  const uint32_t actual = CrcHelper::CalculateAdler32(inflated);
  if (expected != actual) {
    throw std::invalid_argument(Format("CRC mismatch f:{0:X4} d:{1:X4}", expected, actual));
  }
  return inflated;
}

}  // namespace game::LibTextPNG

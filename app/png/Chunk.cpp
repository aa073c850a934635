/*
 * Turns the wire form of a PNG chunk into fields and back: big-endian length, four type bytes,
 * data, big-endian CRC. Reading keeps the CRC as found, and writing puts out the stored Length and
 * Crc as they stand, so code that replaces ChunkData directly must keep both in step.
 * ModifyChunkData edits in place, which leaves the length alone and refreshes the CRC.
 */
#include "app/png/Chunk.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/png/CrcHelper.h"
#include "app/png/Helper.h"
#include "app/png/PngErrors.h"
#include "app/png/StreamExtensions.h"
#include "foundation/helpers/CsFormat.h"

namespace game::LibTextPNG {
namespace {

// ReadUInt32 assembles the bytes little-endian, so the swap gives PNG order: 00 00 00 0D is read
// as 0x0D000000 and becomes 13.
uint32_t ReadBigEndian(ByteStream& reader) { return Helper::ConvertEndian(StreamExtensions::ReadUInt32(reader)); }

void PutBigEndian(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

}  // namespace

Chunk::Chunk(ByteStream& reader) { ReadFrom(reader); }

Chunk::Chunk(std::span<const uint8_t> buffer) {
  ByteStream reader(buffer);
  ReadFrom(reader);
  if (!reader.AtEnd()) throw std::runtime_error("Chunk length not correct.");
  if (ChunkData->size() != Length) throw std::runtime_error("Chunk data length not correct.");
}

void Chunk::ReadFrom(ByteStream& reader) {
  Length = ReadBigEndian(reader);
  std::array<uint8_t, 4> type{};
  if (reader.Read(type) != type.size()) throw EndOfStreamException();
  ChunkType.assign(type.begin(), type.end());
  // The stated length comes from outside: check it against what is there before allocating for it.
  if (Length > reader.Remaining()) {
    throw EndOfStreamException(
        Format("Chunk {0} states {1} data bytes but only {2} are left.", ChunkType, Length, reader.Remaining()));
  }
  ChunkData = std::make_shared<std::vector<uint8_t>>(Length);
  reader.Read(*ChunkData);
  Crc = ReadBigEndian(reader);
}

std::vector<uint8_t> Chunk::RawData() const {
  ByteStream out;
  out.Reserve(ChunkData->size() + 12);
  WriteTo(out);
  return out.TakeBytes();
}

void Chunk::WriteTo(ByteStream& stream) const {
  uint8_t head[8];
  PutBigEndian(head, Length);
  for (size_t i = 0; i < 4; ++i) head[4 + i] = i < ChunkType.size() ? static_cast<uint8_t>(ChunkType[i]) : 0;
  stream.Write(head);
  stream.Write(*ChunkData);
  uint8_t tail[4];
  PutBigEndian(tail, Crc);
  stream.Write(tail);
}

void Chunk::ModifyChunkData(size_t position, std::span<const uint8_t> bytes) {
  // The first test keeps the subtraction from wrapping below zero, and subtracting avoids the
  // overflow that position + bytes.size() could have.
  if (position > ChunkData->size() || bytes.size() > ChunkData->size() - position) {
    throw std::out_of_range("ModifyChunkData: the bytes do not fit in the chunk data");
  }
  std::copy(bytes.begin(), bytes.end(), ChunkData->begin() + static_cast<std::ptrdiff_t>(position));
  std::array<uint8_t, 4> type{};
  std::memcpy(type.data(), ChunkType.data(), std::min<size_t>(4, ChunkType.size()));
  // The CRC covers type and data but not the length. One register runs through both and is
  // complemented once at the end, which equals a single pass over the joined bytes.
  Crc = ~CrcHelper::Update(CrcHelper::Update(0xFFFFFFFFu, type), *ChunkData);
}

void Chunk::ModifyChunkData(size_t position, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  ModifyChunkData(position, bytes);
}

void Chunk::ParseData(ByteStream& /*data*/) {}

// Called from a typed constructor's body, the virtual call reaches that class's ParseData; from
// the Chunk constructor it would reach only the empty base version.
void Chunk::ParseStoredData() {
  ByteStream data{std::span<const uint8_t>(*ChunkData)};
  ParseData(data);
}

// Expects two four-byte big-endian sizes, then five single-byte fields. ReadBytes throws when
// fewer than five are left, so the indexes into rest are valid.
void IHDRChunk::ParseData(ByteStream& data) {
  Width = Helper::ConvertEndian(StreamExtensions::ReadInt32(data));
  Height = Helper::ConvertEndian(StreamExtensions::ReadInt32(data));
  const std::vector<uint8_t> rest = StreamExtensions::ReadBytes(data, 5);
  BitDepth = rest[0];
  ColorType = rest[1];
  CompressionMethod = rest[2];
  FilterMethod = rest[3];
  InterlaceMethod = rest[4];
}

}  // namespace game::LibTextPNG

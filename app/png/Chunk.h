#pragma once
// One PNG chunk as it stands in the file: length, type, data and CRC. Chunks read from a file keep their
// bytes exactly, CRC included, so a picture read and written back is unchanged.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/png/ByteStream.h"

namespace game::LibTextPNG {

/// Base of every chunk kind.
class Chunk {
 public:
  /// The eight bytes every PNG file starts with.
  static constexpr std::array<uint8_t, 8> Signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

  /// Data length as stated in the file (or of the built data).
  uint32_t Length = 0;
  /// Four type characters, one byte each.
  std::string ChunkType;
  /// The data; shared between a chunk and the typed chunk made from it.
  std::shared_ptr<std::vector<uint8_t>> ChunkData = std::make_shared<std::vector<uint8_t>>();
  /// As read, or as computed when built.
  uint32_t Crc = 0;

  /// An empty chunk, for the builders.
  Chunk() = default;
  /// Reads one chunk at the reader's position; the data is not parsed. A stated length longer than the
  /// bytes left throws EndOfStreamException before anything is allocated.
  explicit Chunk(ByteStream& reader);
  /// Reads a buffer holding exactly one chunk ("Chunk length not correct." when bytes are left over).
  explicit Chunk(std::span<const uint8_t> buffer);
  Chunk(const Chunk& other) = default;
  Chunk& operator=(const Chunk& other) = default;
  virtual ~Chunk() = default;

  /// Length, type, data and CRC as they go into the file; the CRC is never recomputed here.
  std::vector<uint8_t> RawData() const;
  /// Appends the wire form to a stream (RawData without the temporary copy).
  void WriteTo(ByteStream& stream) const;

  /// Copies bytes into the data at a position (the data must be large enough) and recomputes the CRC.
  void ModifyChunkData(size_t position, std::span<const uint8_t> bytes);
  /// The same with a 32-bit value, least significant byte first.
  void ModifyChunkData(size_t position, uint32_t value);

 protected:
  /// Reads the chunk kind's fields from its data; the base has none.
  virtual void ParseData(ByteStream& data);
  /// Runs ParseData over the stored data; the typed constructors call it once the object is complete.
  void ParseStoredData();

 private:
  void ReadFrom(ByteStream& reader);
};

/// The header chunk; its fields are filled only when parsed (the reader leaves them 0).
class IHDRChunk : public Chunk {
 public:
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t CompressionMethod = 0;
  uint8_t FilterMethod = 0;
  uint8_t InterlaceMethod = 0;

  explicit IHDRChunk(ByteStream& reader) : Chunk(reader) {}
  explicit IHDRChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit IHDRChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }

 protected:
  void ParseData(ByteStream& data) override;
};

/// Image data, passed through untouched.
class IDATChunk : public Chunk {
 public:
  explicit IDATChunk(ByteStream& reader) : Chunk(reader) {}
  explicit IDATChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit IDATChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }
};

/// The closing chunk.
class IENDChunk : public Chunk {
 public:
  explicit IENDChunk(ByteStream& reader) : Chunk(reader) {}
  explicit IENDChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit IENDChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }
};

/// Any chunk the reader has no kind for, IDAT and IEND included.
class OtherChunk : public Chunk {
 public:
  explicit OtherChunk(ByteStream& reader) : Chunk(reader) {}
  explicit OtherChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit OtherChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }
};

}  // namespace game::LibTextPNG

#pragma once
// The zTXt text chunk: a keyword and an ASCII text, the text kept as a zlib stream.

#include <span>
#include <string>
#include <string_view>

#include "app/png/Chunk.h"

namespace game::LibTextPNG {

class zTXtChunk : public Chunk {
 public:
  static constexpr std::string_view CHUNK_NAME = "zTXt";

  std::string Keyword;
  std::string Text;

  explicit zTXtChunk(ByteStream& reader) : Chunk(reader) {}
  explicit zTXtChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit zTXtChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }
  /// A complete chunk, ready to be written. Keywords are written as they are given, unchecked.
  zTXtChunk(std::string keyword, std::string text);

  /// Rebuilds data, length and CRC after Keyword or Text changed.
  void SyncChunkData();

 protected:
  void ParseData(ByteStream& data) override;
};

}  // namespace game::LibTextPNG

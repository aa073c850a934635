#pragma once
// The tEXt text chunk: a keyword and an ASCII text kept as it is.

#include <span>
#include <string>
#include <string_view>

#include "app/png/Chunk.h"

namespace game::LibTextPNG {

class tEXtChunk : public Chunk {
 public:
  static constexpr std::string_view CHUNK_NAME = "tEXt";

  std::string Keyword;
  std::string Text;

  explicit tEXtChunk(ByteStream& reader) : Chunk(reader) {}
  explicit tEXtChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit tEXtChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }
  /// A complete chunk, ready to be written. Keywords are written as they are given, unchecked.
  tEXtChunk(std::string keyword, std::string text);

  /// Rebuilds data, length and CRC after Keyword or Text changed.
  void SyncChunkData();

 protected:
  void ParseData(ByteStream& data) override;
};

}  // namespace game::LibTextPNG

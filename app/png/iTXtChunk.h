#pragma once
// The international text chunk, read only: keyword, language, translated keyword and a UTF-8 text that
// may be compressed.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/png/Chunk.h"

namespace game::LibTextPNG {

class iTXtChunk : public Chunk {
 public:
  static constexpr std::string_view CHUNK_NAME = "iTXt";
  enum class CompressFlag : uint8_t { Uncompressed = 0, Compressed = 1 };

  std::string Keyword;
  std::string LanguageTag;
  std::string TranslatedKeyword;
  std::string Text;

  explicit iTXtChunk(ByteStream& reader) : Chunk(reader) {}
  explicit iTXtChunk(std::span<const uint8_t> buffer) : Chunk(buffer) { ParseStoredData(); }
  explicit iTXtChunk(const Chunk& other) : Chunk(other) { ParseStoredData(); }

 protected:
  void ParseData(ByteStream& data) override;
};

}  // namespace game::LibTextPNG

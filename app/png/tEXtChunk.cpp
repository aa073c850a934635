/*
 * Turns a keyword and a text into chunk data and back, with a zero byte marking where the keyword
 * ends.
 */
#include "app/png/tEXtChunk.h"

#include "app/png/StreamExtensions.h"
#include "app/png/TextEncoding.h"

namespace game::LibTextPNG {

tEXtChunk::tEXtChunk(std::string keyword, std::string text) : Keyword(std::move(keyword)), Text(std::move(text)) {
  SyncChunkData();
}

void tEXtChunk::SyncChunkData() {
  ChunkType = CHUNK_NAME;
  std::vector<uint8_t> buffer = TextEncoding::ToAscii(Keyword);
  buffer.push_back(0);
  TextEncoding::AppendAscii(Text, buffer);
  Length = static_cast<uint32_t>(buffer.size());
  ChunkData = std::make_shared<std::vector<uint8_t>>(buffer.size());
  ModifyChunkData(0, buffer);
}

void tEXtChunk::ParseData(ByteStream& data) {
  int64_t keywordBytes = 0;
  Keyword = StreamExtensions::GetCString(data, keywordBytes);
  // The 1 is the terminator, which keywordBytes leaves out: Length 12 with a 5-byte keyword leaves
  // 6 bytes of text.
  Text = TextEncoding::FromAscii(StreamExtensions::ReadBytes(data, static_cast<int64_t>(Length) - keywordBytes - 1));
}

}  // namespace game::LibTextPNG

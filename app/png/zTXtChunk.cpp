/*
 * Packs a plain keyword and a compressed text into chunk data and unpacks them again, leaving the
 * compression to StreamExtensions.
 */
#include "app/png/zTXtChunk.h"

#include "app/png/StreamExtensions.h"
#include "app/png/TextEncoding.h"

namespace game::LibTextPNG {

zTXtChunk::zTXtChunk(std::string keyword, std::string text) : Keyword(std::move(keyword)), Text(std::move(text)) {
  SyncChunkData();
}

void zTXtChunk::SyncChunkData() {
  ChunkType = CHUNK_NAME;
  std::vector<uint8_t> buffer = TextEncoding::ToAscii(Keyword);
  buffer.push_back(0);
  buffer.push_back(0);  // compression method: deflate
  // The text becomes ASCII before it is compressed, so ParseData has to decompress first and map
  // bytes to characters afterwards.
  const std::vector<uint8_t> compressed = StreamExtensions::CompressZ(TextEncoding::ToAscii(Text));
  buffer.insert(buffer.end(), compressed.begin(), compressed.end());
  Length = static_cast<uint32_t>(buffer.size());
  ChunkData = std::make_shared<std::vector<uint8_t>>(buffer.size());
  ModifyChunkData(0, buffer);
}

void zTXtChunk::ParseData(ByteStream& data) {
  int64_t keywordBytes = 0;
  Keyword = StreamExtensions::GetCString(data, keywordBytes);
  data.ReadByte();  // compression method, not checked
  // The 2 stands for the terminator and the method byte: Length 30 with an 8-byte keyword leaves
  // 20 compressed bytes.
  Text = TextEncoding::FromAscii(
      StreamExtensions::UncompressZ(data, static_cast<int64_t>(Length) - keywordBytes - 2));
}

}  // namespace game::LibTextPNG

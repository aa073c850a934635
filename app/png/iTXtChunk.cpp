/*
 * Reads the chunk's fields in stream order, because each one begins where the one before it ended.
 */
#include "app/png/iTXtChunk.h"

#include "app/png/StreamExtensions.h"

namespace game::LibTextPNG {
namespace {

// Reads a C string and answers its length in bytes.
int64_t ReadCString(ByteStream& data, std::string& out) {
  int64_t byteCount = 0;
  out = StreamExtensions::GetCString(data, byteCount);
  return byteCount;
}

}  // namespace

void iTXtChunk::ParseData(ByteStream& data) {
  const int64_t keyword = ReadCString(data, Keyword);
  const int flag = data.ReadByte();
  data.ReadByte();  // compression method, ignored
  const int64_t tag = ReadCString(data, LanguageTag);
  const int64_t translated = ReadCString(data, TranslatedKeyword);
  // The 5 covers three string terminators plus the flag and method bytes: with Length 20 and
  // strings of 5, 2 and 4 bytes, 4 bytes of text remain.
  const int64_t remaining = static_cast<int64_t>(Length) - (keyword + tag + translated) - 5;
  const std::vector<uint8_t> bytes = flag > 0 ? StreamExtensions::UncompressZ(data, remaining)
                                              : StreamExtensions::ReadBytes(data, remaining);
  Text.assign(bytes.begin(), bytes.end());
}

}  // namespace game::LibTextPNG

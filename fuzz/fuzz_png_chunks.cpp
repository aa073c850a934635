// Any bytes through the chunk reader: it may refuse them, but never crash, hang or take more memory than
// the file and the text cap allow. A file it accepts must write back as its own bytes up to IEND.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/png/LibTextPng.h"

using namespace game::LibTextPNG;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::shared_ptr<Chunk>> chunks;
  try {
    LibTextPng reader{ByteStream(std::span<const uint8_t>(data, size))};
    chunks = reader.ReadAllChunks();
  } catch (const std::exception&) {
    return 0;
  }
  ByteStream out;
  LibTextPng::WriteChunks(chunks, out);
  const std::vector<uint8_t> written = out.TakeBytes();
  if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
  return 0;
}

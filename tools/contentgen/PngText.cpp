/*
 * Returns a copy of a PNG with one compressed text chunk (zTXt) placed right after its IHDR chunk.
 * The text is deflated, joined to the keyword, and framed with a big-endian length and a CRC,
 * while the bytes of the input are kept unchanged. Input without the PNG signature throws, as does
 * failed compression.
 */
#include "tools/contentgen/PngText.h"

#include <zlib.h>

#include <stdexcept>

namespace contentgen {

namespace {
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
}  // namespace

std::vector<std::uint8_t> AddPngTextChunk(const std::vector<std::uint8_t>& png, const std::string& keyword,
                                          const std::string& text) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 33 || !std::equal(kSignature, kSignature + 8, png.begin()))
    throw std::invalid_argument("not a PNG");
  uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9) != Z_OK)
    throw std::runtime_error("text chunk compression failed");
  packed.resize(packedSize);

  std::vector<std::uint8_t> body = {'z', 'T', 'X', 't'};
  body.insert(body.end(), keyword.begin(), keyword.end());
  body.push_back(0);  // end of keyword
  body.push_back(0);  // compression method: deflate
  body.insert(body.end(), packed.begin(), packed.end());

  // 33 bytes are the 8 of the signature plus IHDR's 4 length, 4 type, 13 data and 4 CRC.
  std::vector<std::uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
  // The length leaves out the four type bytes at the start of body, but the CRC includes them.
  PutU32(out, static_cast<std::uint32_t>(body.size() - 4));
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

}  // namespace contentgen

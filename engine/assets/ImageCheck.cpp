// The load-time checks of a bundle's images: everything that can be told without inflating pixel data.
#include <zlib.h>

#include <cstring>

#include "engine/assets/BundleContents.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

bool Refuse(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t BigEndian16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

// The pixel count is multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits.
bool CheckSize(uint32_t width, uint32_t height, std::string* error) {
  if (width == 0 || height == 0 || width > uint32_t(Texture::kMaxDimension) || height > uint32_t(Texture::kMaxDimension) ||
      uint64_t(width) * height > ImageCodec::kMaxPixels) {
    return Refuse(error, "its size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
  }
  return true;
}

// Palette images (3) stop at 8 bits because their samples are indices into at most 256 colours.
bool ValidPngDepth(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// Walks the chunks up to IEND and verifies each checksum without inflating anything. Needs at
// least the 8 signature bytes, which it skips; bytes after IEND are not looked at.
bool CheckPng(std::span<const uint8_t> bytes, std::string* error) {
  size_t pos = 8;
  bool sawHeader = false;
  bool sawData = false;
  while (true) {
    // Length, type and checksum take 4 bytes each, so 12 is the smallest chunk. pos never passes
    // the end, so the subtraction cannot wrap.
    if (bytes.size() - pos < 12) return Refuse(error, "PNG ends before its IEND chunk");
    const uint32_t length = BigEndian32(&bytes[pos]);
    // Compares with what is left instead of adding to pos, which avoids overflow: with 30 bytes
    // left, a length of up to 18 fits.
    if (length > 0x7FFFFFFFu || bytes.size() - pos - 12 < length) {
      return Refuse(error, "PNG chunk at byte " + std::to_string(pos) + " runs past the end of the file");
    }
    const uint8_t* type = &bytes[pos + 4];
    const std::string typeName(reinterpret_cast<const char*>(type), 4);
    // The checksum covers the type and the data but not the length field, hence length + 4 bytes
    // starting at the type.
    const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), type, size_t(length) + 4);
    if (crc != BigEndian32(type + 4 + length)) return Refuse(error, "PNG chunk '" + typeName + "' fails its checksum");
    const uint8_t* data = type + 4;
    if (!sawHeader) {
      if (typeName != "IHDR" || length != 13) return Refuse(error, "PNG does not start with its IHDR chunk");
      if (!CheckSize(BigEndian32(data), BigEndian32(data + 4), error)) return false;
      if (!ValidPngDepth(data[9], data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
        return Refuse(error, "PNG header has an unknown pixel format");
      }
      sawHeader = true;
    } else if (typeName == "IDAT") {
      sawData = true;
    } else if (typeName == "IEND") {
      if (!sawData) return Refuse(error, "PNG has no image data");
      return true;
    }
    // An IHDR of 13 bytes at position 8 takes 25 bytes in total, so the next chunk starts at 33.
    pos += size_t(length) + 12;
  }
}

// Skips from segment to segment until a frame header gives the size. JPEG has no checksums, so the
// compressed data after that header is not examined.
bool CheckJpeg(std::span<const uint8_t> bytes, std::string* error) {
  size_t pos = 2;
  while (true) {
    while (pos < bytes.size() && bytes[pos] != 0xFF) ++pos;  // tolerate stray bytes between segments
    while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;   // fill bytes
    if (pos >= bytes.size()) return Refuse(error, "JPEG ends before its frame header");
    const uint8_t marker = bytes[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // End of image or start of scan: a frame header has to come before either.
    if (marker == 0xD9 || marker == 0xDA) return Refuse(error, "JPEG has no frame header before its data");
    if (bytes.size() - pos < 2) return Refuse(error, "JPEG segment runs past the end of the file");
    // The length includes its own two bytes but not the marker, so less than 2 is invalid and
    // adding it to pos lands just past the segment.
    const uint32_t length = BigEndian16(&bytes[pos]);
    if (length < 2 || bytes.size() - pos < length) return Refuse(error, "JPEG segment runs past the end of the file");
    // C4, C8 and CC lie in the same range but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return Refuse(error, "JPEG frame header is too short");
      // The height is stored before the width, so the later offset is passed first.
      return CheckSize(BigEndian16(&bytes[pos + 5]), BigEndian16(&bytes[pos + 3]), error);
    }
    pos += length;
  }
}

}  // namespace

bool CheckEncodedImage(std::span<const uint8_t> bytes, std::string* error) {
  if (ImageCodec::IsPng(bytes)) return CheckPng(bytes, error);
  if (ImageCodec::IsJpeg(bytes)) return CheckJpeg(bytes, error);
  return Refuse(error, "not a PNG or JPEG image");
}

}  // namespace engine

#pragma once
// PNG and JPEG decoding and encoding for textures (libpng and libjpeg directly, from and to memory).
// Pixel buffers are RGBA8 with the bottom row first, the layout Texture keeps.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ImageCodec {
 public:
  /// A decoded picture: width * height pixels, bottom row first.
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
  };

  /// Largest pixel count accepted from a file (guards memory against hostile headers).
  static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

  /// Decodes PNG or JPEG (told apart by their signatures). Damaged data, unknown formats and absurd sizes
  /// give nullopt with a readable reason in `error`; nothing here aborts the process.
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  /// Decodes PNG or JPEG shrunk by the largest power of two (up to 64) that keeps both sides at least
  /// `minSide` pixels: each pixel is the mean of its block, colours weighted by their coverage so
  /// transparent edges stay clean (blocks cut by the edge average what they hold). A plain PNG is read row
  /// by row, never held whole. Errors as Decode.
  static std::optional<Image> DecodeShrunk(std::span<const uint8_t> bytes, int minSide,
                                           std::string* error = nullptr);
  /// The same reduction of a decoded picture.
  static Image Shrink(const Image& image, int minSide);
  /// A text entry of a PNG: a keyword of 1 to 79 Latin-1 characters and its text, compressed (zTXt) or
  /// plain (tEXt). The text is written byte for byte.
  struct PngText {
    std::string keyword;
    std::string text;
    bool compressed = true;
  };

  static std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height);
  /// The same picture with text entries, in their order, after the image data and directly before the
  /// end of the file, written in the one encoding pass. Empty when an entry cannot be written (a bad
  /// keyword).
  static std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height,
                                        std::span<const PngText> texts);
  /// Quality is clamped to 1..100; alpha is dropped (JPEG has none).
  static std::vector<uint8_t> EncodeJpeg(std::span<const Color32> pixels, int width, int height, int quality);

  static bool IsPng(std::span<const uint8_t> bytes);
  static bool IsJpeg(std::span<const uint8_t> bytes);
};

}  // namespace engine

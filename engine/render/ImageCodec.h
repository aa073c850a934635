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
  static std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height);
  /// Quality is clamped to 1..100; alpha is dropped (JPEG has none).
  static std::vector<uint8_t> EncodeJpeg(std::span<const Color32> pixels, int width, int height, int quality);

  static bool IsPng(std::span<const uint8_t> bytes);
  static bool IsJpeg(std::span<const uint8_t> bytes);
};

}  // namespace engine

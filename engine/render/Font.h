#pragma once
// A TrueType font at one size, over SDL_ttf. The library is initialised by the first font and shut down
// with the last one.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class Font {
 public:
  /// Opens a font file at `pointSize`; null (and `error` set) when it cannot be read or parsed.
  static std::shared_ptr<Font> LoadFile(const std::string& path, int pointSize, std::string* error = nullptr);
  /// Same from bytes in memory (a copy is kept for the font's life).
  static std::shared_ptr<Font> LoadBytes(std::span<const uint8_t> bytes, int pointSize,
                                         std::string* error = nullptr);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Unique for the life of the process; caches key on it.
  uint64_t Id() const { return id_; }
  int PointSize() const { return pointSize_; }
  /// Height of one line of glyphs, in pixels.
  int Height() const;
  /// Distance between baselines of consecutive lines, in pixels (before any extra line spacing).
  int LineSkip() const;
  /// Width and height in pixels of one line of UTF-8 text (no wrapping).
  Vec2 MeasureLine(std::string_view utf8) const;
  TTF_Font* Native() const { return font_.get(); }

  struct PrivateTag {};
  Font(PrivateTag, std::vector<uint8_t> bytes, int pointSize);

 private:
  bool Open(std::string* error);

  uint64_t id_;
  std::vector<uint8_t> bytes_;
  int pointSize_;
  bool ttfStarted_ = false;
  TtfFontPtr font_;
};

}  // namespace engine

#pragma once
// Lays out and rasterizes UTF-8 text into textures: colour, alignment inside a box, wrapping at spaces
// (or inside a word longer than a line), explicit newlines, line spacing. Results are cached by content,
// so drawing the same label every frame rasterizes it once.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  Color color = Color::White();
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  /// Lines break before exceeding this many pixels (0 = no wrapping); also the texture width when set.
  int wrapWidth = 0;
  /// Height of the box the text is aligned in (0 = just the text).
  int boxHeight = 0;
  /// Multiplies the font's distance between baselines.
  float lineSpacing = 1.0f;
  bool operator==(const TextStyle&) const = default;
};

class TextRasterizer {
 public:
  /// Keeps up to `cacheCapacity` rasterized texts (least recently used goes first).
  explicit TextRasterizer(size_t cacheCapacity = 128) : capacity_(std::max<size_t>(cacheCapacity, 1)) {}

  /// The lines `utf8` breaks into under `style`.
  std::vector<std::string> Layout(const Font& font, std::string_view utf8, const TextStyle& style) const;
  /// Size in pixels of the laid-out text block (without the box).
  Vec2 Measure(const Font& font, std::string_view utf8, const TextStyle& style) const;
  /// The text as a texture (bottom-left origin, transparent background). Cached: the same font, text and
  /// style give back the same texture. Never null: empty text gives a transparent texture of the box size.
  std::shared_ptr<Texture> Rasterize(const Font& font, std::string_view utf8, const TextStyle& style);

  /// Texts actually rasterized (cache misses).
  uint64_t RasterizeCount() const { return rasterized_; }
  size_t CacheSize() const { return entries_.size(); }

 private:
  int LineAdvance(const Font& font, const TextStyle& style) const;
  std::shared_ptr<Texture> Render(const Font& font, std::string_view utf8, const TextStyle& style);

  struct Entry {
    std::string key;
    std::shared_ptr<Texture> texture;
  };
  size_t capacity_;
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
  uint64_t rasterized_ = 0;
};

}  // namespace engine

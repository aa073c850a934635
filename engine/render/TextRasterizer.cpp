/*
 * Breaks text into lines, measures them and draws them into textures through SDL_ttf, keeping
 * recent results. Rasterize looks the request up under a key of font, text and style; on a miss
 * Render lays out the lines, draws each to an SDL surface and copies its coverage into a bottom-up
 * pixel array. Measuring and drawing share Layout and LineAdvance, so both work from the same
 * lines and spacing. The cache is a list in order of use plus a map from key to list node, and the
 * two must change together.
 */
#include "engine/render/TextRasterizer.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
size_t CodepointLength(unsigned char lead) {
  // The lead byte alone decides: 0xC3 gives 2. The bytes after it are not checked, so the result
  // can reach past the end of a cut-off string and callers must clamp it.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

float Width(const Font& font, std::string_view text) { return font.MeasureLine(text).x; }

// Breaks one paragraph (no newlines) greedily at spaces; a word wider than the line is cut between
// characters.
void WrapParagraph(const Font& font, std::string_view paragraph, int wrapWidth, std::vector<std::string>& out) {
  // A paragraph that fits is passed on whole, with its spaces as they are.
  if (wrapWidth <= 0 || Width(font, paragraph) <= static_cast<float>(wrapWidth)) {
    out.emplace_back(paragraph);
    return;
  }
  std::string line;
  size_t pos = 0;
  while (pos < paragraph.size()) {
    const size_t space = paragraph.find(' ', pos);
    const size_t end = space == std::string_view::npos ? paragraph.size() : space;
    std::string_view word = paragraph.substr(pos, end - pos);
    // Skips one space only. In "a  b" the second space yields an empty word, which adds its space
    // back to the open line; on an empty line it adds nothing, so a wrapped paragraph loses its
    // leading spaces.
    pos = end == paragraph.size() ? end : end + 1;
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (Width(font, candidate) <= static_cast<float>(wrapWidth)) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) out.push_back(std::move(line));
    // A moved-from string has an unspecified value, so it is cleared before reuse.
    line.clear();
    // The word alone: cut it wherever it overflows, keeping at least one character per line.
    while (!word.empty()) {
      if (Width(font, word) <= static_cast<float>(wrapWidth)) {
        // The rest of a cut word stays open, so the next word can still join it.
        line = std::string(word);
        break;
      }
      // Starting from one whole character makes every round shorten the word, so the loop ends
      // even if wrapWidth is narrower than a glyph. With 10-pixel glyphs and a width of 30,
      // "abcdef" gives "abc" and leaves "def" open.
      size_t fit = CodepointLength(static_cast<unsigned char>(word[0]));
      for (size_t next = fit; next < word.size();) {
        const size_t step = CodepointLength(static_cast<unsigned char>(word[next]));
        if (Width(font, word.substr(0, next + step)) > static_cast<float>(wrapWidth)) break;
        next += step;
        fit = next;
      }
      // A sequence cut off at the end of the word can push fit past its size, which remove_prefix
      // does not allow.
      fit = std::min(fit, word.size());
      out.emplace_back(word.substr(0, fit));
      word.remove_prefix(fit);
    }
  }
  if (!line.empty()) out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> TextRasterizer::Layout(const Font& font, std::string_view utf8,
                                                const TextStyle& style) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t newline = utf8.find('\n', start);
    std::string_view paragraph = utf8.substr(start, newline == std::string_view::npos ? utf8.size() - start
                                                                                        : newline - start);
    // Drops the carriage return of a CRLF line end.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(font, paragraph, style.wrapWidth, lines);
    // Checked after wrapping, so the text behind the last newline is kept, even when empty.
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

int TextRasterizer::LineAdvance(const Font& font, const TextStyle& style) const {
  // Negative spacing counts as 0, and the floor of 1 pixel keeps successive lines from landing on
  // the same row. A skip of 20 with spacing 1.25 gives 25.
  return std::max(1, static_cast<int>(std::lround(font.LineSkip() * std::max(style.lineSpacing, 0.0f))));
}

Vec2 TextRasterizer::Measure(const Font& font, std::string_view utf8, const TextStyle& style) const {
  const auto lines = Layout(font, utf8, style);
  float width = 0;
  for (const auto& line : lines) width = std::max(width, Width(font, line));
  // The first line takes the font's height and each further one adds an advance: height 18,
  // advance 20 and three lines give 58.
  const int height = font.Height() + LineAdvance(font, style) * static_cast<int>(lines.size() - 1);
  return {width, static_cast<float>(height)};
}

std::shared_ptr<Texture> TextRasterizer::Rasterize(const Font& font, std::string_view utf8,
                                                   const TextStyle& style) {
  std::string key = std::to_string(font.Id()) + '\x1f' + std::string(utf8) + '\x1f';
  // Every style value that affects the picture must be listed here; a field left out would let two
  // different styles share one cached texture.
  const float numbers[] = {style.color.r,
                           style.color.g,
                           style.color.b,
                           style.color.a,
                           static_cast<float>(style.horizontal),
                           static_cast<float>(style.vertical),
                           static_cast<float>(style.wrapWidth),
                           static_cast<float>(style.boxHeight),
                           style.lineSpacing};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  if (auto it = entries_.find(key); it != entries_.end()) {
    // splice relinks the node without copying it, so the iterator stored in the map stays valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->texture;
  }
  auto texture = Render(font, utf8, style);
  lru_.push_front({key, texture});
  entries_[std::move(key)] = lru_.begin();
  while (lru_.size() > capacity_) {
    // The map entry goes first because its key is read from the list node that pop_back destroys.
    // Capacity is at least 1, so the entry just added at the front stays.
    entries_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return texture;
}

std::shared_ptr<Texture> TextRasterizer::Render(const Font& font, std::string_view utf8, const TextStyle& style) {
  ++rasterized_;
  const auto lines = Layout(font, utf8, style);
  const int advance = LineAdvance(font, style);
  std::vector<int> widths;
  int blockWidth = 0;
  for (const auto& line : lines) {
    widths.push_back(static_cast<int>(Width(font, line)));
    blockWidth = std::max(blockWidth, widths.back());
  }
  const int blockHeight = font.Height() + advance * static_cast<int>(lines.size() - 1);
  const int texW = std::max(1, style.wrapWidth > 0 ? style.wrapWidth : blockWidth);
  // A box lower than the text grows to the text's height, so top is not negative below. A box of
  // 100 around a block of 58 puts Middle at 21.
  const int texH = std::max(1, std::max(style.boxHeight, blockHeight));
  auto texture = Texture::Create(texW, texH, Color32{0, 0, 0, 0}, "text");
  int top = 0;
  if (style.vertical == VerticalAlign::Middle) top = (texH - blockHeight) / 2;
  if (style.vertical == VerticalAlign::Bottom) top = texH - blockHeight;

  const Color32 tint = Color32::From(style.color);
  std::vector<Color32> pixels(static_cast<size_t>(texW) * texH, Color32{0, 0, 0, 0});
  for (size_t i = 0; i < lines.size(); ++i) {
    // Nothing to draw, but the index still counts in lineTop, so the blank row remains.
    if (lines[i].empty()) continue;
    // White glyphs leave the coverage in the surface's alpha; the style's colour is applied per
    // pixel below.
    SdlSurfacePtr glyphs(TTF_RenderUTF8_Blended(font.Native(), lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyphs) continue;
    SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) continue;
    int left = 0;
    if (style.horizontal == HorizontalAlign::Center) left = (texW - widths[i]) / 2;
    if (style.horizontal == HorizontalAlign::Right) left = texW - widths[i];
    const int lineTop = top + advance * static_cast<int>(i);
    for (int sy = 0; sy < argb->h; ++sy) {
      const int ty = lineTop + sy;  // rows from the top
      if (ty < 0 || ty >= texH) continue;
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          static_cast<size_t>(sy) * argb->pitch);
      // SDL rows run from the top and texture rows from the bottom: with texH 10, row 0 lands in
      // row 9.
      Color32* dst = pixels.data() + static_cast<size_t>(texH - 1 - ty) * texW;
      for (int sx = 0; sx < argb->w; ++sx) {
        const int tx = left + sx;
        if (tx < 0 || tx >= texW) continue;
        const unsigned coverage = row[sx] >> 24;
        if (coverage == 0) continue;
        const auto a = static_cast<uint8_t>((coverage * tint.a + 127) / 255);
        // Where neighbouring lines overlap, the stronger alpha wins, so a later line's faint edge
        // cannot erase earlier ink.
        if (a > dst[tx].a) dst[tx] = {tint.r, tint.g, tint.b, a};
      }
    }
  }
  texture->SetPixels32(pixels);
  return texture;
}

}  // namespace engine

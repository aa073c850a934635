/*
 * Opens TrueType fonts through SDL_ttf and measures text with them. LoadFile reads the whole file
 * and passes it to LoadBytes, which checks the input, builds the object around a copy of the bytes
 * and leaves the steps that can fail to Open. A font whose Open fails is destroyed before the
 * caller sees it.
 */
#include "engine/render/Font.h"

#include <atomic>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
uint64_t NextFontId() {
  // Counting starts at 1, so 0 is not handed out as an id.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::shared_ptr<Font> Font::LoadFile(const std::string& path, int pointSize, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open font file '" + path + "'");
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  auto font = LoadBytes(bytes, pointSize, &reason);
  if (!font) SetError(error, "font '" + path + "': " + reason);
  return font;
}

std::shared_ptr<Font> Font::LoadBytes(std::span<const uint8_t> bytes, int pointSize, std::string* error) {
  if (pointSize <= 0 || pointSize > 1000) {
    SetError(error, "font size " + std::to_string(pointSize) + " is not valid");
    return nullptr;
  }
  if (bytes.empty()) {
    SetError(error, "no font data");
    return nullptr;
  }
  auto font = std::make_shared<Font>(PrivateTag{}, std::vector<uint8_t>(bytes.begin(), bytes.end()), pointSize);
  if (!font->Open(error)) return nullptr;
  return font;
}

Font::Font(PrivateTag, std::vector<uint8_t> bytes, int pointSize)
    : id_(NextFontId()), bytes_(std::move(bytes)), pointSize_(pointSize) {}

bool Font::Open(std::string* error) {
  if (TTF_Init() != 0) {
    SetError(error, std::string("cannot start the font library: ") + TTF_GetError());
    return false;
  }
  // SDL_ttf counts its TTF_Init calls. This flag makes the destructor give back exactly the one
  // this font took, even when opening fails below.
  ttfStarted_ = true;
  // SDL reads this memory in place, and glyphs are loaded on demand, so bytes_ must stay unchanged
  // while font_ is open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  font_.reset(rw ? TTF_OpenFontRW(rw, 1, pointSize_) : nullptr);
  if (!font_) {
    SetError(error, std::string("not a readable font: ") + TTF_GetError());
    return false;
  }
  return true;
}

Font::~Font() {
  // The font must close before TTF_Quit; left to member destruction, it would close after it.
  font_.reset();
  if (ttfStarted_) TTF_Quit();
}

int Font::Height() const { return TTF_FontHeight(font_.get()); }

int Font::LineSkip() const { return TTF_FontLineSkip(font_.get()); }

Vec2 Font::MeasureLine(std::string_view utf8) const {
  if (utf8.empty()) return {0, static_cast<float>(Height())};
  // A string_view need not end in a zero byte, which SDL_ttf requires.
  const std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_.get(), text.c_str(), &w, &h) != 0) return {0, static_cast<float>(Height())};
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine

#include "engine/ui/UiFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

std::shared_ptr<UiFont> UiFont::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read font file " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadBytes(bytes, path, error);
}

std::shared_ptr<UiFont> UiFont::LoadBytes(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  // Opening it once proves the bytes are a font, so a broken asset fails here and not at first draw.
  if (!Font::LoadBytes(bytes, 16, error)) return nullptr;
  return std::make_shared<UiFont>(PrivateTag{}, std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(name));
}

std::shared_ptr<Font> UiFont::AtSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = sizes_.find(pixelSize);
  if (it != sizes_.end()) return it->second;
  std::shared_ptr<Font> font = Font::LoadBytes(bytes_, pixelSize);
  sizes_.emplace(pixelSize, font);
  return font;
}

}  // namespace engine

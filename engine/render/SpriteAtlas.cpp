/*
 * Stores sprites in a list and finds them by scanning it, comparing names with their clone
 * suffixes removed on both sides.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>

namespace engine {

std::string_view SpriteAtlas::PlainName(std::string_view name) {
  static constexpr std::string_view kSuffix = "(Clone)";
  // Loops because a copy of a copy carries the suffix twice: "Hero (Clone)(Clone)" becomes "Hero
  // (Clone)", then "Hero". Spaces are trimmed only after a suffix was removed.
  while (name.size() >= kSuffix.size() && name.ends_with(kSuffix)) {
    name.remove_suffix(kSuffix.size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  }
  return name;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (sprite) sprites_.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const std::string_view wanted = PlainName(name);
  for (const auto& sprite : sprites_) {
    if (PlainName(sprite->Name()) == wanted) return sprite;
  }
  return nullptr;
}

std::vector<std::shared_ptr<Texture>> SpriteAtlas::Textures() const {
  std::vector<std::shared_ptr<Texture>> out;
  for (const auto& sprite : sprites_) {
    const auto& texture = sprite->GetTexture();
    if (texture && std::find(out.begin(), out.end(), texture) == out.end()) out.push_back(texture);
  }
  return out;
}

}  // namespace engine

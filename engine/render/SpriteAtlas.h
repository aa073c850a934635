#pragma once
// A named, ordered set of sprites (usually sharing one or a few textures).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  /// Appends a sprite (null is ignored); atlas order is insertion order.
  void Add(std::shared_ptr<Sprite> sprite);
  /// The first sprite with this name, or null. Names are compared without a trailing " (Clone)"/"(Clone)"
  /// on either side, since copies handed out by the content keep that suffix.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  /// All sprites in atlas order.
  const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
  size_t Count() const { return sprites_.size(); }
  /// The distinct textures behind the sprites, in first-use order.
  std::vector<std::shared_ptr<Texture>> Textures() const;

  /// `name` without trailing clone suffixes.
  static std::string_view PlainName(std::string_view name);

 private:
  std::string name_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine

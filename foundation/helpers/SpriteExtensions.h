#pragma once
// Copies of sprites that outlive their source: a sprite cut from an atlas (or from a texture about to be
// unloaded with its bundle) gets pixels of its own, so the copy stays drawable when the source is gone.

#include <memory>

#include "engine/render/Sprite.h"

namespace game {

class SpriteExtensions {
 public:
  /// A new sprite over a new texture holding just the pixels of the sprite's rectangle (the rectangle's
  /// size truncated to whole pixels), with the source's pivot, pixels per unit, name and filter, clamped.
  /// Null when the sprite, its texture, or its pixels are absent (destroyed). The caller owns the copy.
  static std::shared_ptr<engine::Sprite> ToSnapshot(const engine::Sprite* sprite);
  static std::shared_ptr<engine::Sprite> ToSnapshot(const std::shared_ptr<const engine::Sprite>& sprite) {
    return ToSnapshot(sprite.get());
  }
};

}  // namespace game

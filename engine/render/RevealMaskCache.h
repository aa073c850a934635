#pragma once
// The reveal-mask effect without shaders: the sprite's pixels with their alpha multiplied by a mask
// channel, composed on the CPU into a texture of the sprite rect's size. The result is kept and composed
// again only when the sprite, its texture, the mask or the channel changes (textures change on Apply()).

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

/// Which channel of the mask reveals the sprite (the nail polish masks paint red).
enum class MaskChannel { Alpha, Red };

class RevealMaskCache {
 public:
  /// The composed texture for `sprite` under `mask`; null when either texture is destroyed or missing.
  /// The mask is stretched over the whole sprite rect.
  std::shared_ptr<Texture> Get(const Sprite& sprite, const Texture& mask, MaskChannel channel);
  /// How many times a picture was composed (a cache hit composes nothing).
  uint64_t ComposeCount() const { return composeCount_; }

 private:
  std::shared_ptr<Texture> composed_;
  uint64_t sourceId_ = 0, sourceVersion_ = 0, maskId_ = 0, maskVersion_ = 0;
  Rect rect_;
  MaskChannel channel_ = MaskChannel::Alpha;
  uint64_t composeCount_ = 0;
};

}  // namespace engine

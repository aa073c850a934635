#include "engine/render/SoftwareTextureCache.h"

#include <algorithm>

namespace engine {

std::shared_ptr<const SoftwareImage> SoftwareTextureCache::Lookup(Texture& texture, bool unpremultiply) {
  if (texture.IsDestroyed() || texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
  auto [it, inserted] = entries_.try_emplace(texture.Id());
  if (inserted) texture.AddObserver(weak_from_this());
  std::shared_ptr<SoftwareImage>& image = unpremultiply ? it->second.unpremultiplied : it->second.straight;
  if (!image) image = std::make_shared<SoftwareImage>();
  if (image->version != texture.Version()) {
    // Drawing still waiting for the old pixels keeps them; the new ones go into a snapshot of their own.
    if (image.use_count() > 1) image = std::make_shared<SoftwareImage>();
    Snapshot(texture, *image, unpremultiply);
  }
  return image;
}

void SoftwareTextureCache::Snapshot(const Texture& texture, SoftwareImage& image, bool unpremultiply) {
  const int w = texture.Width(), h = texture.Height();
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  image.rowBegin.assign(static_cast<size_t>(h), 0);
  image.rowEnd.assign(static_cast<size_t>(h), 0);
  image.rowSolid.assign(static_cast<size_t>(h), 0);
  image.rowUniform.assign(static_cast<size_t>(h), 0);
  image.opaque = true;
  image.bilinear = texture.Filter() == FilterMode::Bilinear;
  const auto source = texture.Data();
  for (int y = 0; y < h; ++y) {
    // Our rows run bottom to top, the surface's top to bottom.
    const Color32* src = source.data() + static_cast<size_t>(h - 1 - y) * w;
    uint32_t* dst = image.pixels.data() + static_cast<size_t>(y) * w;
    int begin = w, end = 0;
    for (int x = 0; x < w; ++x) {
      Color32 c = src[x];
      if (unpremultiply && c.a > 0 && c.a < 255) {
        c.r = static_cast<uint8_t>(std::min(255, c.r * 255 / c.a));
        c.g = static_cast<uint8_t>(std::min(255, c.g * 255 / c.a));
        c.b = static_cast<uint8_t>(std::min(255, c.b * 255 / c.a));
      }
      dst[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
      if (c.a != 255) image.opaque = false;
      if (c.a != 0) {
        begin = std::min(begin, x);
        end = x + 1;
      }
    }
    begin = std::min(begin, end);
    image.rowBegin[static_cast<size_t>(y)] = begin;
    image.rowEnd[static_cast<size_t>(y)] = end;
    image.rowSolid[static_cast<size_t>(y)] = std::all_of(dst + begin, dst + end, [](uint32_t p) { return (p >> 24) == 255; });
    image.rowUniform[static_cast<size_t>(y)] = std::all_of(dst, dst + w, [first = dst[0]](uint32_t p) { return p == first; });
  }
  image.version = texture.Version();
}

}  // namespace engine

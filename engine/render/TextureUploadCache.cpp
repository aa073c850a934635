#include "engine/render/TextureUploadCache.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

TextureUploadCache::Uploaded TextureUploadCache::Lookup(Texture& texture, bool unpremultiply) {
  if (texture.IsDestroyed() || texture.Width() <= 0 || texture.Height() <= 0 || !renderer_) return {};
  auto [it, inserted] = entries_.try_emplace(texture.Id());
  if (inserted) texture.AddObserver(weak_from_this());
  Copy& copy = unpremultiply ? it->second.unpremultiplied : it->second.straight;
  if (!copy.texture || copy.version != texture.Version()) {
    if (!Upload(texture, copy, unpremultiply)) return {};
  }
  return {copy.texture.get(), copy.opaque, copy.scale};
}

bool TextureUploadCache::Upload(const Texture& texture, Copy& copy, bool unpremultiply) {
  // SDL's software geometry path samples textures under 4 pixels on a side wrongly (every row reads as
  // the first), so tiny textures are uploaded enlarged by a whole factor; uvs are normalised, so the
  // picture is the same.
  const int srcW = texture.Width(), srcH = texture.Height();
  const int scale = std::min(srcW, srcH) < kMinSide ? (kMinSide + std::min(srcW, srcH) - 1) / std::min(srcW, srcH) : 1;
  const int w = srcW * scale, h = srcH * scale;
  if (!copy.texture || copy.width != w || copy.height != h) {
    copy.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!copy.texture) {
      PlatformLog::Error("render: cannot create a texture for '" + texture.Name() + "': " + SDL_GetError());
      return false;
    }
    copy.width = w;
    copy.height = h;
    SDL_SetTextureBlendMode(copy.texture.get(), SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureScaleMode(copy.texture.get(),
                          texture.Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // Our rows run bottom to top, SDL's top to bottom: flip here, once per upload.
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  const auto pixels = texture.Data();
  copy.opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
  copy.scale = scale;
  for (int y = 0; y < h; ++y) {
    const Color32* src = pixels.data() + static_cast<size_t>(srcH - 1 - y / scale) * srcW;
    uint32_t* dst = argb.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      Color32 c = src[x / scale];
      if (unpremultiply && c.a > 0 && c.a < 255) {
        c.r = static_cast<uint8_t>(std::min(255, c.r * 255 / c.a));
        c.g = static_cast<uint8_t>(std::min(255, c.g * 255 / c.a));
        c.b = static_cast<uint8_t>(std::min(255, c.b * 255 / c.a));
      }
      dst[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
    }
  }
  if (SDL_UpdateTexture(copy.texture.get(), nullptr, argb.data(), w * 4) != 0) {
    PlatformLog::Error("render: cannot upload texture '" + texture.Name() + "': " + SDL_GetError());
    return false;
  }
  copy.version = texture.Version();
  ++uploads_;
  return true;
}

void TextureUploadCache::OnTextureReleased(uint64_t textureId) { entries_.erase(textureId); }

void TextureUploadCache::ReleaseAll() { entries_.clear(); }

}  // namespace engine

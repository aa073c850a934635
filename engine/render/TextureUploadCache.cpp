#include "engine/render/TextureUploadCache.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// One row of our RGBA pixels as SDL's ARGB8888; answers whether every pixel had full alpha.
bool ConvertRow(const Color32* src, uint32_t* dst, int count, bool unpremultiply) {
  uint32_t alphaAnd = 0xFF;
  if (!unpremultiply) {
    for (int x = 0; x < count; ++x) {
      const Color32 c = src[x];
      alphaAnd &= c.a;
      dst[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
    }
    return alphaAnd == 0xFF;
  }
  for (int x = 0; x < count; ++x) {
    Color32 c = src[x];
    alphaAnd &= c.a;
    if (c.a > 0 && c.a < 255) {
      c.r = static_cast<uint8_t>(std::min(255, c.r * 255 / c.a));
      c.g = static_cast<uint8_t>(std::min(255, c.g * 255 / c.a));
      c.b = static_cast<uint8_t>(std::min(255, c.b * 255 / c.a));
    }
    dst[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
  }
  return alphaAnd == 0xFF;
}

}  // namespace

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
  bool fresh = false;
  if (!copy.texture || copy.width != w || copy.height != h) {
    fresh = true;
    copy.texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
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
  const auto pixels = texture.Data();
  // A copy of this very texture that only missed a few changed blocks takes just their union.
  if (!fresh && copy.version != 0 && scale == 1) {
    if (std::optional<Texture::Block> block = texture.ChangedSince(copy.version)) {
      if (!block->Empty()) {
        std::vector<uint32_t> part(static_cast<size_t>(block->width) * block->height);
        bool opaque = true;
        for (int row = 0; row < block->height; ++row) {
          // The block's top row (highest y) comes first in SDL's top-down order.
          const int y = block->y + block->height - 1 - row;
          const Color32* src = pixels.data() + static_cast<size_t>(y) * srcW + block->x;
          uint32_t* dst = part.data() + static_cast<size_t>(row) * block->width;
          opaque = ConvertRow(src, dst, block->width, unpremultiply) && opaque;
        }
        const SDL_Rect area{block->x, srcH - block->y - block->height, block->width, block->height};
        if (SDL_UpdateTexture(copy.texture.get(), &area, part.data(), block->width * 4) != 0) {
          PlatformLog::Error("render: cannot upload texture '" + texture.Name() + "': " + SDL_GetError());
          return false;
        }
        // A block that turned opaque cannot tell whether the rest is; staying "not opaque" only blends.
        copy.opaque = copy.opaque && opaque;
        ++uploads_;
      }
      copy.version = texture.Version();
      return true;
    }
  }
  // Our rows run bottom to top, SDL's top to bottom: flip here, once per upload.
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  copy.scale = scale;
  bool opaque = true;
  if (scale == 1) {
    for (int y = 0; y < h; ++y) {
      opaque = ConvertRow(pixels.data() + static_cast<size_t>(srcH - 1 - y) * srcW,
                          argb.data() + static_cast<size_t>(y) * w, w, unpremultiply) &&
               opaque;
    }
  } else {
    std::vector<uint32_t> row(static_cast<size_t>(srcW));
    for (int y = 0; y < h; ++y) {
      if (y % scale == 0) {
        opaque = ConvertRow(pixels.data() + static_cast<size_t>(srcH - 1 - y / scale) * srcW, row.data(),
                            srcW, unpremultiply) &&
                 opaque;
      }
      uint32_t* dst = argb.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) dst[x] = row[static_cast<size_t>(x / scale)];
    }
  }
  copy.opaque = opaque;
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

#pragma once
// GPU copies of textures, one per renderer. A texture is uploaded when first drawn and again after
// Apply(); its copy is freed as soon as the texture is destroyed or deleted, and all copies go with the
// cache (before the renderer that made them).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/SdlHandles.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureUploadCache : public TextureObserver, public std::enable_shared_from_this<TextureUploadCache> {
 public:
  /// `renderer` is borrowed and must outlive the cache's entries (call ReleaseAll before destroying it).
  explicit TextureUploadCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureUploadCache() override { ReleaseAll(); }

  /// An uploaded copy and what the renderer may assume about it.
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    /// Every pixel has full alpha, so drawing it untinted may skip blending.
    bool opaque = false;
    /// Texture pixels per source pixel (tiny textures are stored enlarged).
    int scale = 1;
  };

  /// The up-to-date GPU copy of `texture`, uploading if needed; null texture for a destroyed texture or on
  /// failure. With `unpremultiply` the copy holds straight-alpha colours for a premultiplied source.
  Uploaded Lookup(Texture& texture, bool unpremultiply = false);
  SDL_Texture* Get(Texture& texture, bool unpremultiply = false) { return Lookup(texture, unpremultiply).texture; }
  void OnTextureReleased(uint64_t textureId) override;
  /// Frees every copy.
  void ReleaseAll();

  /// Textures with a live copy.
  size_t Count() const { return entries_.size(); }
  /// Uploads done so far (first uploads and re-uploads).
  uint64_t UploadCount() const { return uploads_; }

 private:
  struct Copy {
    SdlTexturePtr texture;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    int scale = 1;
    bool opaque = false;
  };
  struct Entry {
    Copy straight;
    Copy unpremultiplied;
  };
  static constexpr int kMinSide = 4;
  bool Upload(const Texture& texture, Copy& copy, bool unpremultiply);

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t uploads_ = 0;
};

}  // namespace engine

#pragma once
// Snapshots of textures for the headless device's own rasterizer: top-down ARGB8888 rows like the
// surface they are drawn onto, taken when a texture is first drawn and again after Apply(), so pixels set
// without Apply() stay off screen exactly as they do on the window's GPU copies.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// One snapshot: pixels top row first, and per row the columns that are not fully transparent.
struct SoftwareImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  /// Per row, first column with alpha above zero and one past the last; equal when the row is empty.
  std::vector<int32_t> rowBegin;
  std::vector<int32_t> rowEnd;
  /// Per row, 1 when every pixel between rowBegin and rowEnd has full alpha.
  std::vector<uint8_t> rowSolid;
  /// Per row, 1 when every pixel of the row holds the same value (a vertical gradient, a plain card);
  /// empty when not worked out.
  std::vector<uint8_t> rowUniform;
  /// Every pixel has full alpha.
  bool opaque = false;
  /// Drawn scaled with bilinear filtering (otherwise nearest).
  bool bilinear = false;
  uint64_t version = 0;

  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

class SoftwareTextureCache : public TextureObserver, public std::enable_shared_from_this<SoftwareTextureCache> {
 public:
  /// The up-to-date snapshot of `texture`; null for a destroyed or empty texture. With `unpremultiply` the
  /// snapshot holds straight-alpha colours of a premultiplied source. A holder keeps the pixels it was
  /// given: a later snapshot of a changed texture, or its release, makes a new one.
  std::shared_ptr<const SoftwareImage> Lookup(Texture& texture, bool unpremultiply = false);
  void OnTextureReleased(uint64_t textureId) override { entries_.erase(textureId); }
  void ReleaseAll() { entries_.clear(); }
  /// Textures with a live snapshot.
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<SoftwareImage> straight;
    std::shared_ptr<SoftwareImage> unpremultiplied;
  };
  static void Snapshot(const Texture& texture, SoftwareImage& image, bool unpremultiply);
  /// Takes only the changed block into a snapshot of the same texture's earlier pixels.
  static void SnapshotBlock(const Texture& texture, const Texture::Block& block, SoftwareImage& image,
                            bool unpremultiply);

  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine

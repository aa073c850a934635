/*
 * Keeps converted copies of textures for drawing in software, one entry per texture id with a
 * straight and an unpremultiplied variant made on demand. Lookup compares the snapshot's version
 * with the texture's, then either refreshes the changed block through SnapshotBlock or rebuilds
 * everything through Snapshot. Both record the version they copied, so the next Lookup can return
 * the same image untouched. Snapshots are shared with callers, so one that is still held elsewhere
 * is replaced rather than overwritten.
 */
#include "engine/render/SoftwareTextureCache.h"

#include <algorithm>
#include <optional>

namespace engine {

std::shared_ptr<const SoftwareImage> SoftwareTextureCache::Lookup(Texture& texture, bool unpremultiply) {
  if (texture.IsDestroyed() || texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
  // Both variants live in one entry, so the cache registers as observer once when the entry is
  // made, not once per variant. weak_from_this needs the cache to be owned by a shared_ptr;
  // otherwise the observer handed over is empty.
  auto [it, inserted] = entries_.try_emplace(texture.Id());
  if (inserted) texture.AddObserver(weak_from_this());
  std::shared_ptr<SoftwareImage>& image = unpremultiply ? it->second.unpremultiplied : it->second.straight;
  if (!image) image = std::make_shared<SoftwareImage>();
  if (image->version != texture.Version()) {
    std::optional<Texture::Block> block;
    // A block update needs earlier pixels to build on: version 0 marks an image not filled yet,
    // and a changed size would make the row offsets wrong.
    if (image->version != 0 && image->width == texture.Width() && image->height == texture.Height()) {
      block = texture.ChangedSince(image->version);
    }
    // Drawing still waiting for the old pixels keeps them; the new ones go into a snapshot of their own
    // (a copy of the old one when only a block changed).
    if (image.use_count() > 1) {
      // The entry holds one reference itself, so a count above 1 means a caller has the image too.
      // The block case must start from a copy, because SnapshotBlock leaves the pixels outside the
      // block as they are.
      image = block ? std::make_shared<SoftwareImage>(*image) : std::make_shared<SoftwareImage>();
    }
    if (block) {
      SnapshotBlock(texture, *block, *image, unpremultiply);
    } else {
      Snapshot(texture, *image, unpremultiply);
    }
  }
  return image;
}

namespace {

uint32_t ToArgb(Color32 c, bool unpremultiply) {
  // Alpha 0 would divide by zero and 255 changes nothing, so both skip the division. With alpha
  // 128, a red of 64 becomes 64 * 255 / 128 = 127; a red of 200 gives 398, which the clamp holds
  // at 255 instead of letting the cast wrap.
  if (unpremultiply && c.a > 0 && c.a < 255) {
    c.r = static_cast<uint8_t>(std::min(255, c.r * 255 / c.a));
    c.g = static_cast<uint8_t>(std::min(255, c.g * 255 / c.a));
    c.b = static_cast<uint8_t>(std::min(255, c.b * 255 / c.a));
  }
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

// The row's covered columns and whether it is solid or uniform, from its converted pixels.
void MeasureRow(SoftwareImage& image, int y) {
  const uint32_t* row = image.Row(y);
  const int w = image.width;
  int begin = w, end = 0;
  for (int x = 0; x < w; ++x) {
    if ((row[x] >> 24) != 0) {
      begin = std::min(begin, x);
      end = x + 1;
    }
  }
  // A row with no visible pixel arrives here with begin = width and end = 0; this makes both 0, a
  // valid empty range. The solid test below is then true for such a row.
  begin = std::min(begin, end);
  image.rowBegin[static_cast<size_t>(y)] = begin;
  image.rowEnd[static_cast<size_t>(y)] = end;
  image.rowSolid[static_cast<size_t>(y)] =
      std::all_of(row + begin, row + end, [](uint32_t p) { return (p >> 24) == 255; });
  // Reads the first pixel, so the width must be at least 1; Lookup turns empty textures away
  // before this.
  image.rowUniform[static_cast<size_t>(y)] =
      std::all_of(row, row + w, [first = row[0]](uint32_t p) { return p == first; });
}

}  // namespace

void SoftwareTextureCache::SnapshotBlock(const Texture& texture, const Texture::Block& block,
                                         SoftwareImage& image, bool unpremultiply) {
  const int w = texture.Width(), h = texture.Height();
  const auto source = texture.Data();
  bool blockOpaque = true;
  for (int y = block.y; y < block.y + block.height; ++y) {
    const Color32* src = source.data() + static_cast<size_t>(y) * w;
    // With a height of 4, texture row 0 lands in image row 3.
    const int row = h - 1 - y;  // the surface's rows run top to bottom
    uint32_t* dst = image.pixels.data() + static_cast<size_t>(row) * w;
    for (int x = block.x; x < block.x + block.width; ++x) {
      dst[x] = ToArgb(src[x], unpremultiply);
      if (src[x].a != 255) blockOpaque = false;
    }
    // The whole row is measured again, not just the block's columns, since a change inside the
    // block can move either end of the covered span or alter whether the row is solid or uniform.
    MeasureRow(image, row);
  }
  // A block that turned opaque cannot tell whether the rest is; "not opaque" only costs a blend.
  image.opaque = image.opaque && blockOpaque;
  image.bilinear = texture.Filter() == FilterMode::Bilinear;
  image.version = texture.Version();
}

// Rebuilds every field from the texture, so an image of another size can be reused. Opaque starts
// true and is cleared by the first pixel with less than full alpha.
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

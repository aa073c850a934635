// Making a bundle's image-backed assets on their first take: decoding the pages they need and building
// the textures, sprites, atlases and skeletons over them.
#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/assets/BundleContents.h"
#include "engine/platform/Cores.h"

namespace engine {

namespace {

constexpr unsigned kMaxDecodeThreads = 4;

bool Refuse(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// Decodes the images of `wanted` that are not decoded yet, side by side (an atlas has several pages).
bool DecodeImages(BundleContents& contents, const std::vector<size_t>& wanted, std::string* error) {
  std::vector<BundleImage*> todo;
  for (size_t index : wanted) {
    BundleImage& image = contents.images[index];
    if (!image.error.empty()) return Refuse(error, "image '" + image.path + "' cannot be decoded: " + image.error);
    // An image enters the list once even when wanted repeats it, so 2, 2, 5 gives two jobs;
    // otherwise two threads could decode the same image and it would be registered twice in
    // contents.textures.
    if (!image.texture && std::find(todo.begin(), todo.end(), &image) == todo.end()) todo.push_back(&image);
  }
  std::vector<std::shared_ptr<Texture>> results(todo.size());
  std::vector<std::string> errors(todo.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter hands each index to one thread, which writes only that slot of results
    // and errors, so no lock is needed.
    for (size_t i = next++; i < todo.size(); i = next++) results[i] = Texture::FromImage(todo[i]->encoded, &errors[i]);
  };
  // With two images and eight usable cores this is 2, so one extra thread starts. With nothing to
  // decode it is 0, no thread starts and work() returns at once.
  const unsigned threads = std::min<unsigned>(
      {kMaxDecodeThreads, UsableCores(), static_cast<unsigned>(todo.size())});
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  bool ok = true;
  // A failure does not stop the loop: pages that did decode keep their textures for later takes,
  // and the error reports the first failure in list order.
  for (size_t i = 0; i < todo.size(); ++i) {
    BundleImage& image = *todo[i];
    if (!results[i]) {
      // The text must not be empty, because a non-empty error is what marks the image as failed
      // for later takes.
      image.error = errors[i].empty() ? "unknown decoding error" : errors[i];
      if (ok) Refuse(error, "image '" + image.path + "' cannot be decoded: " + image.error);
      ok = false;
      continue;
    }
    results[i]->SetName(image.path);
    image.texture = std::move(results[i]);
    image.encoded = {};  // the encoded bytes are no longer needed
    image.inflated = std::vector<uint8_t>();
    contents.textures.push_back(image.texture);
  }
  // Once every image has been decoded (or has failed for good) nothing reads the archive any more.
  const bool settled = std::all_of(contents.images.begin(), contents.images.end(),
                                   [](const BundleImage& image) { return image.texture || !image.error.empty(); });
  // Failed images may still hold a span into the archive, but the error check at the top returns
  // before it could be read again.
  if (settled) contents.archive.reset();
  return ok;
}

std::shared_ptr<Sprite> NewSprite(BundleContents& contents, std::shared_ptr<Texture> texture, const Rect& rect,
                                  Vec2 pivot, float ppu, const Vec4& border, const std::string& name) {
  auto sprite = Sprite::Create(std::move(texture), rect, pivot, ppu, name);
  sprite->SetBorder(border);
  contents.sprites.push_back(sprite);
  return sprite;
}

}  // namespace

bool CompleteBundleEntry(BundleContents& contents, size_t index, std::string* error) {
  BundleEntry& entry = contents.entries[index];
  if (entry.handle.has_value()) return true;
  switch (entry.type) {
    case AssetType::Texture:
      if (!DecodeImages(contents, entry.images, error)) return false;
      entry.handle = contents.images[entry.images.at(0)].texture;
      return true;
    case AssetType::Sprite:
      if (!DecodeImages(contents, entry.images, error)) return false;
      entry.handle = NewSprite(contents, contents.images[entry.images.at(0)].texture, entry.spriteRect,
                               entry.spritePivot, entry.spritePixelsPerUnit, entry.spriteBorder, entry.name);
      return true;
    case AssetType::SpriteAtlas: {
      if (!DecodeImages(contents, entry.images, error)) return false;
      auto atlas = std::make_shared<SpriteAtlas>(entry.name);
      for (const AtlasSpriteSpec& spec : entry.atlas->sprites) {
        // spec.page counts within this atlas's own images, which in turn index contents.images:
        // with images {4, 7}, page 1 is image 7.
        const BundleImage& page = contents.images[entry.images.at(static_cast<size_t>(spec.page))];
        atlas->Add(NewSprite(contents, page.texture, spec.rect, spec.pivot, spec.pixelsPerUnit, spec.border, spec.name));
      }
      entry.handle = atlas;
      return true;
    }
    case AssetType::Skeleton: {
      // The atlas is finished first, so its handle is set when the cast below reads it. atlasEntry
      // must name an atlas entry, since any_cast throws on another type.
      if (!CompleteBundleEntry(contents, entry.atlasEntry, error)) return false;
      BundleEntry& skeletonEntry = entry;
      auto skeleton = std::make_shared<SkeletonAsset>();
      skeleton->name = skeletonEntry.name;
      skeleton->data = skeletonEntry.skeletonData;
      skeleton->atlas = std::any_cast<std::shared_ptr<SpriteAtlas>>(contents.entries[skeletonEntry.atlasEntry].handle);
      // std::any matches exact types, so the pointer is converted to the const form that
      // AssetTraits names before it is stored.
      skeletonEntry.handle = std::shared_ptr<const SkeletonAsset>(std::move(skeleton));
      return true;
    }
    default:
      return Refuse(error, "has nothing to build");
  }
}

}  // namespace engine

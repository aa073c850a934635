#pragma once
// What a loaded bundle holds (used by AssetBundle and its reader; not for game code).
//
// Images are the bulk of a bundle and decoding them the bulk of the work, so the load only checks them
// (signature, sizes, every PNG chunk's checksum) and keeps their encoded bytes; textures, sprites, atlases
// and skeletons are made when first taken. A page that still fails to decode then fails that take, and
// every later one, with the same reason.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetContext.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/AtlasJson.h"
#include "engine/platform/Json.h"

namespace engine {

/// One image file of the archive: its bytes until decoded, then its texture.
struct BundleImage {
  std::string path;
  /// The encoded bytes: in place in the archive (BundleContents::archive) for a stored entry, else in
  /// `inflated`.
  std::span<const uint8_t> encoded;
  std::vector<uint8_t> inflated;
  std::shared_ptr<Texture> texture;
  /// Why decoding failed, once it has.
  std::string error;
};

struct BundleEntry {
  std::string name;
  AssetType type = AssetType::Text;
  /// The asset as its AssetTraits handle (every type except templates); for textures, sprites, atlases and
  /// skeletons empty until first taken.
  std::any handle;
  /// Settings: the registered record type name and the typed record once read.
  std::string recordType;
  std::any record;
  /// Templates: the document, and the template root once built.
  Json templateJson;
  Ref<GameObject> templateRoot;
  bool building = false;

  /// How a texture, sprite or atlas is made: the images it draws from (indices into BundleContents::images)
  /// and, for a sprite, its placement; for an atlas, its description.
  std::vector<size_t> images;
  Rect spriteRect;
  Vec2 spritePivot{0.5f, 0.5f};
  float spritePixelsPerUnit = 100.0f;
  Vec4 spriteBorder;
  std::shared_ptr<const AtlasDescription> atlas;
  /// A skeleton: its data (read at load) and the entry of the atlas its regions draw from.
  std::shared_ptr<const SkeletonData> skeletonData;
  size_t atlasEntry = 0;
};

struct BundleContents {
  std::string name;
  /// The archive's bytes, kept while an image still reads its encoded bytes from them.
  std::shared_ptr<const std::vector<uint8_t>> archive;
  std::vector<BundleEntry> entries;
  std::unordered_map<std::string, size_t> index;
  std::vector<BundleImage> images;
  /// Everything the bundle decoded that Unload(true) destroys.
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Sprite>> sprites;
};

/// Reads a whole bundle and checks every part of it; nullopt with a reason naming the bundle part at fault.
/// The contents keep the archive while their images are not decoded.
std::optional<BundleContents> ReadBundleContents(std::shared_ptr<const std::vector<uint8_t>> archive,
                                                 const AssetContext& context, std::string* error);

/// Makes the handle of a texture, sprite, atlas or skeleton entry that has none yet, decoding the images
/// it needs. False with the reason (an image that does not decode) when it cannot; nothing is kept then.
bool CompleteBundleEntry(BundleContents& contents, size_t entry, std::string* error);

/// The cheap checks an image passes at load: a PNG signature, an IHDR first with sizes within the
/// texture limits, whole chunks whose checksums match, IDAT data and an IEND; or a JPEG whose frame
/// header is found with sizes within limits. False with the reason otherwise.
bool CheckEncodedImage(std::span<const uint8_t> bytes, std::string* error);

}  // namespace engine

#pragma once
// What a loaded bundle holds (used by AssetBundle and its reader; not for game code).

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
#include "engine/platform/Json.h"

namespace engine {

struct BundleEntry {
  std::string name;
  AssetType type = AssetType::Text;
  /// The decoded asset as its AssetTraits handle (every type except templates).
  std::any handle;
  /// Settings: the registered record type name and the typed record once read.
  std::string recordType;
  std::any record;
  /// Templates: the document, and the template root once built.
  Json templateJson;
  Ref<GameObject> templateRoot;
  bool building = false;
};

struct BundleContents {
  std::string name;
  std::vector<BundleEntry> entries;
  std::unordered_map<std::string, size_t> index;
  /// Everything the bundle decoded that Unload(true) destroys.
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Sprite>> sprites;
};

/// Reads and decodes a whole bundle; nullopt with a reason naming the bundle part at fault.
std::optional<BundleContents> ReadBundleContents(std::span<const uint8_t> bytes, const AssetContext& context,
                                                 std::string* error);

}  // namespace engine

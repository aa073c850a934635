#pragma once
// One content bundle as the generator builds it in memory: named, typed assets with their bytes.
// Where it goes on disk is BundleOutput's business.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace engine {
class Texture;
}

namespace contentgen {

/// One asset of a bundle. `type` is one of: texture, sprite, atlas, skeleton, template, settings,
/// audio, text. `file` is its file name inside the bundle.
struct BundleAsset {
  std::string name;
  std::string type;
  std::string file;
  std::vector<std::uint8_t> bytes;
};

class BundleContent {
 public:
  explicit BundleContent(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::vector<BundleAsset>& Assets() const { return assets_; }
  bool Has(const std::string& assetName) const;

  /// A sprite the size of the whole picture (backgrounds, previews, icons).
  void AddSprite(const std::string& name, const engine::Texture& picture);
  /// A texture without sprite data (atlas pages).
  void AddTexture(const std::string& name, const engine::Texture& picture);
  /// JSON assets: atlas, skeleton, template, settings, text.
  void AddJson(const std::string& name, const std::string& type, const engine::Json& value);
  void AddText(const std::string& name, const std::string& type, const std::string& text);
  void AddBytes(const std::string& name, const std::string& type, const std::string& extension,
                std::vector<std::uint8_t> bytes);

  /// The manifest: bundle name and the asset list in the order they were added.
  engine::Json Manifest() const;
  /// 32 hex digits over the manifest and every asset's bytes: the bundle's version. Changes whenever
  /// any content changes, stays the same for the same content.
  std::string Hash128() const;

 private:
  std::string FileNameFor(const std::string& assetName, const std::string& extension) const;

  std::string name_;
  std::vector<BundleAsset> assets_;
};

}  // namespace contentgen

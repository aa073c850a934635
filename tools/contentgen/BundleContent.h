#pragma once
// One content bundle as the generator builds it: typed assets handed to the packer's BundleBuilder, so
// the bytes written are exactly what engine::AssetBundle reads. Templates are authored as object trees
// in the bundle's own scene, with components whose asset fields hold the very sprites, atlases and
// skeletons added before them (the packer names them by identity).
//
// Adding content the packer refuses (a duplicate name, a template naming an asset it does not have) is
// a fault of the generator and throws std::logic_error.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/packer/BundleBuilder.h"

namespace contentgen {

class BundleContent {
 public:
  explicit BundleContent(std::string name);

  const std::string& Name() const { return name_; }
  /// Asset names in the order they were added (the manifest's order).
  const std::vector<std::string>& AssetNames() const { return names_; }
  bool Has(const std::string& assetName) const;

  /// A sprite the size of the whole picture (backgrounds, previews, icons).
  void AddSprite(const std::string& name, std::shared_ptr<engine::Texture> picture);
  void AddAtlas(const std::string& name, std::shared_ptr<engine::SpriteAtlas> atlas);
  /// Skeleton data drawn from the atlas `atlasName`, which must have been added before.
  void AddSkeleton(const std::string& name, std::shared_ptr<const engine::SkeletonData> data,
                   const std::string& atlasName);
  /// A settings record: raw JSON any loader can read, and the record type a loader may register to take
  /// it as a typed record.
  void AddSettings(const std::string& name, const engine::Json& json, const std::string& recordType);
  /// A text asset; also opaque bytes that a loader reads back as they are (a PNG with a text chunk).
  void AddText(const std::string& name, const std::string& text);
  /// A WAV clip.
  void AddAudio(const std::string& name, std::vector<std::uint8_t> wav);

  /// A new template root in this bundle's authoring scene (it never runs); fill it, then AddTemplate.
  engine::GameObject& NewTemplate(const std::string& name);
  void AddTemplate(const std::string& name, const engine::GameObject& root);
  /// The component types templates may hold (see RegisterTemplateComponents).
  const engine::ComponentRegistry& Components() const { return *components_; }

  /// The sprite, atlas or skeleton added under `name`, for template fields; throws when there is none.
  std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) const;
  std::shared_ptr<engine::SpriteAtlas> AtlasNamed(const std::string& name) const;
  std::shared_ptr<const engine::SkeletonData> SkeletonNamed(const std::string& name) const;
  /// The atlas a skeleton draws from.
  std::shared_ptr<engine::SpriteAtlas> SkeletonAtlas(const std::string& skeletonName) const;

  /// The bundle file's bytes. Built on first call; nothing can be added after that.
  const std::vector<std::uint8_t>& Bytes() const;
  /// 32 lower-case hex digits over the bundle file's bytes: the version the configs carry. Changes
  /// whenever any content changes, stays the same for the same content.
  std::string Hash128() const;

 private:
  void Check(const engine::Status& status) const;
  void Added(const std::string& name);

  std::string name_;
  std::unique_ptr<engine::BundleBuilder> builder_;
  std::vector<std::string> names_;
  // What the builder was handed stays alive here: the builder tells assets apart by address.
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> atlases_;
  std::map<std::string, std::pair<std::shared_ptr<const engine::SkeletonData>, std::string>> skeletons_;
  std::unique_ptr<engine::Scene> authoring_;
  std::unique_ptr<engine::ComponentRegistry> components_;
  mutable std::optional<std::vector<std::uint8_t>> bytes_;
};

/// Registers every component type a generated template may hold: the engine's own and the game's
/// main-menu doll and its tap handler. Whatever opens the generated bundles needs the same types, since
/// a template naming an unregistered type is refused.
void RegisterTemplateComponents(engine::ComponentRegistry& registry);

}  // namespace contentgen

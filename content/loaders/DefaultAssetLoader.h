#pragma once
// The few assets shipped inside the application as bundles of their own: the category-button atlas of
// dress-up, the care doll's shine and default textures, and the care screen's tool slots. Nothing is
// cached: every call loads its bundle, takes the one asset and unloads the bundle again.

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"

namespace game {

class DefaultAssetLoader {
 public:
  static constexpr const char* TexturesFolder = "textures";
  static constexpr const char* ParticlesFolder = "particle";
  static constexpr const char* ParticleSystemDressUpKey = "shineskinningcaredoll";
  static constexpr const char* ParticleSystemDressUpAssetName = "shineSkinningCareDoll";
  static constexpr const char* DefaultTexturesForSkinningCareDollKey = "skinningcaredoll";
  static constexpr const char* DefaultTexturesForSkinningCareDollAssetName = "skinningCareDoll";
  static constexpr const char* DefaultCategorySpriteAtlasKey = "category";
  static constexpr const char* DefaultCategorySpriteAtlasAssetName = "categorySpriteAtlas";
  static constexpr const char* SlotKey = "slot";
  static constexpr const char* ToolsInStreamingAssetFolderKey = "tools";
  static constexpr const char* SlotAssetName = "Slot";

  /// Errors of the bundle cache reach the caller: a missing bundle file (std::invalid_argument) or a
  /// bundle without the asset (MissingReferenceError "folder/file [asset]").
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> GetDefaultSpriteAtlasItemCategory() const;
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> GetDefaultTexturesForSkinningCareDoll() const;
  /// The shine template's particle system (the template itself, not an instance); null without one.
  engine::Task<engine::ParticleSystem*> GetDollShineParticle() const;
  /// The tool slot's template "<slotName>Slot" from the bundle "<slotName>slot" of the tools folder.
  engine::Task<engine::Ref<engine::GameObject>> LoadToolsSlot(std::string slotName) const;
};

}  // namespace game

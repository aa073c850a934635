/*
 * Each method builds a bundle file name, a folder and an asset name and passes them to
 * AssetLoaderHelper, which does the loading. The two atlas getters return what the helper gives,
 * while the shine getter goes on to a component of the loaded object. The methods share no state,
 * so they can be called in any order.
 */
#include "content/loaders/DefaultAssetLoader.h"

#include "content/bundles/AssetLoaderHelper.h"

namespace game {

engine::Task<std::shared_ptr<engine::SpriteAtlas>> DefaultAssetLoader::GetDefaultSpriteAtlasItemCategory() const {
  auto atlas = co_await AssetLoaderHelper::GetAssetFromStreamingAssets<engine::SpriteAtlas>(
      DefaultCategorySpriteAtlasKey, TexturesFolder, DefaultCategorySpriteAtlasAssetName);
  co_return atlas;
}

engine::Task<std::shared_ptr<engine::SpriteAtlas>> DefaultAssetLoader::GetDefaultTexturesForSkinningCareDoll() const {
  auto atlas = co_await AssetLoaderHelper::GetAssetFromStreamingAssets<engine::SpriteAtlas>(
      DefaultTexturesForSkinningCareDollKey, TexturesFolder, DefaultTexturesForSkinningCareDollAssetName);
  co_return atlas;
}

engine::Task<engine::ParticleSystem*> DefaultAssetLoader::GetDollShineParticle() const {
  engine::Ref<engine::GameObject> shine = co_await AssetLoaderHelper::GetAssetFromStreamingAssets<engine::GameObject>(
      ParticleSystemDressUpKey, ParticlesFolder, ParticleSystemDressUpAssetName);
  // The template is checked before its component is read, so an empty reference gives null and not
  // a crash.
  engine::GameObject* object = shine.Get();
  co_return object != nullptr ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

engine::Task<engine::Ref<engine::GameObject>> DefaultAssetLoader::LoadToolsSlot(std::string slotName) const {
  // For slotName "cream" this asks for asset "creamSlot" in bundle "creamslot".
  auto slot = co_await AssetLoaderHelper::GetAssetFromStreamingAssets<engine::GameObject>(
      slotName + SlotKey, ToolsInStreamingAssetFolderKey, slotName + SlotAssetName);
  co_return slot;
}

}  // namespace game

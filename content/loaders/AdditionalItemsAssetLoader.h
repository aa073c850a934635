#pragma once
// The bundles of the four additional item groups: pets, category animations, textures (dress-up and
// photo backgrounds, extra category atlases) and particles. A name the config lists is downloaded (from
// the download cache when its version is there); any other name is taken from the built-in folder.
// Nothing is shared or counted: asset operations unload their bundle at once, keeping the asset; the
// bundle operations hand the bundle to the caller, who unloads it.

#include <memory>
#include <string>
#include <vector>

#include "content/bundles/AssetLoaderHelper.h"
#include "content/configs/NamedConfigLoaders.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "foundation/helpers/GroupProgress.h"
#include "foundation/helpers/IProgressWithCount.h"

namespace game {

class AdditionalItemsAssetLoader {
 public:
  static constexpr const char* PetsFolderInStreamingAsset = "pets";
  static constexpr const char* CategoryAnimationFolderInStreamingAsset = "categoryanimations";
  static constexpr const char* TexturesFolder = "textures";
  static constexpr const char* ParticlesFolder = "particle";

  /// Both borrowed; registers the progress groups "pets" and "categoryanimations".
  AdditionalItemsAssetLoader(IAdditionalItemsListLoader& listLoader, IGroupProgress& progress, std::string bundleBaseUrl);

  /// Sets the address of every listed bundle (textures, particles, pets, animations).
  void FillUrls();
  /// Announces the pets to the pet catalogue and pre-downloads them one at a time. Pet names must end
  /// in a number after their last '_'; a name that does not, or one listed twice, is logged and skipped.
  engine::Task<void> DownloadMissingPetsFromServer();
  /// The same for the category animations, told one by one to the category-animation catalogue.
  engine::Task<void> DownloadMissingCategoryAnimationFromServer();

  engine::Task<AssetLoaderHelper::BundlePtr> GetPetAssetBundle(std::string petName, ProgressReport progress);
  engine::Task<AssetLoaderHelper::BundlePtr> GetCategoryAnimationAssetBundle(std::string animationName,
                                                                              ProgressReport progress);
  engine::Task<std::shared_ptr<engine::Sprite>> LoadBackgroundDoll(std::string backName, ProgressReport progress);
  /// One entry per name, in order, empty where a background could not be had.
  engine::Task<std::vector<std::shared_ptr<engine::Sprite>>> LoadBackgroundsDoll(std::vector<std::string> backNames,
                                                                                IProgressWithCount* progress);
  /// The particle system of the template named like the bundle (the template itself).
  engine::Task<engine::ParticleSystem*> GetParticle(std::string particleName, ProgressReport progress);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> GetAdditionalCategories(std::string categoryName);

  /// Whether a pet or animation name ends in '_' and a number.
  static bool HasNumberedName(const std::string& name);

 private:
  engine::Task<AssetLoaderHelper::BundlePtr> GetAssetBundle(std::optional<AdditionalBundlesDoll> group,
                                                            std::string assetName, std::string builtInFolder,
                                                            ProgressReport progress);
  void FillUrlsOnConfig(AdditionalBundlesDoll& group) const;
  /// The group's entries with a numbered name, each name once; the others are logged.
  static std::vector<BundleInfo> UsableEntries(const std::vector<BundleInfo>& entries, const char* what);
  std::optional<AdditionalBundlesDoll> Group(std::optional<AdditionalBundlesDoll> AdditionalItemsConfig::*member) const;

  IAdditionalItemsListLoader& _additionalItemsListLoader;
  IGroupProgress& _progress;
  std::string bundleBaseUrl_;
};

}  // namespace game

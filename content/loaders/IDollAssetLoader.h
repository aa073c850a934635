#pragma once
// The doll content service: where each doll's bundles are, their start-up pre-download, and placing a
// doll on a screen from her bundle for it.

#include <optional>
#include <string>

#include "content/bundles/AssetBundleHandle.h"
#include "content/records/AdditionalItemsConfig.h"
#include "content/records/DollsResources.h"
#include "content/bundles/AssetLoaderHelper.h"
#include "engine/core/GameObject.h"
#include "menu/MainMenuServices.h"

namespace game {

class IDollAssetLoader : public IMainMenuDollLoader {
 public:
  /// Sets the download address of every versioned screen bundle of the doll list.
  virtual void FillDollUrls() = 0;
  /// Puts the doll's screen bundles and the extras her screens need into the download cache, each
  /// bundle up to three attempts; false when one of them could not be had.
  virtual engine::Task<bool> PreDownloadDollAndAdditionalItemsFromServer(
      DollResources dollResource, std::optional<AdditionalItemsConfig> additionalItemsConfig) = 0;
  /// The care doll "<name>SkinningCare" instantiated under parent; a failure reaches the caller.
  virtual engine::Task<engine::Ref<engine::GameObject>> SpawnSkinningCareDoll(std::string dollName,
                                                                             engine::Transform* parent,
                                                                             ProgressReport progress) = 0;
  /// The dress-up template "<name>DressUp" (not instantiated); none when the bundle could not be had.
  virtual engine::Task<engine::Ref<engine::GameObject>> GetDressUpDoll(std::string dollName, ProgressReport progress) = 0;
  /// A new instance of the dress-up template under parent; none without a template.
  virtual engine::Task<engine::Ref<engine::GameObject>> SpawnDressUpDoll(std::string dollName,
                                                                        engine::Transform* parent,
                                                                        ProgressReport progress) = 0;
};

}  // namespace game

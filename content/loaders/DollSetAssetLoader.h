#pragma once
// Sticker doll sets: one bundle per set, pre-downloaded at start and announced to the sticker-set
// service, later opened through the shared, counted bundle cache and held until the caller releases it.
// A set S is the bundle S + "_dollset" holding the asset S + "_stickerset"; the config lists a set
// under its name S (its "dollName").

#include <map>
#include <stack>

#include "content/bundles/AssetLoaderHelper.h"
#include "content/configs/NamedConfigLoaders.h"
#include "content/services/ContentServices.h"
#include "foundation/helpers/GroupProgress.h"

namespace game {

class DollSetAssetLoader {
 public:
  static constexpr const char* FOLDER_NAME = "dollset";

  /// Both borrowed; registers the progress group "dollset".
  DollSetAssetLoader(DollSetConfigLoader& configLoader, IGroupProgress& progress, std::string bundleBaseUrl);

  /// Sets each listed set's address, pre-downloads it and announces it. A set whose name is not plain or
  /// whose order another set already has is logged and skipped.
  engine::Task<void> DownloadMissingDollSetsFromServer();
  /// The set's asset; null when its bundle or asset could not be had. Pair every call with a release.
  engine::Task<std::shared_ptr<const StickerDollSetAsset>> GetStickerDollSet(std::string setName, ProgressReport progress);
  void ReleaseStickerDollSet(const std::string& setName) { ReleaseBundle(setName); }

  engine::Task<AssetLoaderHelper::BundlePtr> GetDollSetAssetBundle(std::string setName, ProgressReport progress);
  void ReleaseBundle(const std::string& setName);
  /// The counted load of the set's bundle: the listed server copy, else the built-in one.
  engine::Task<AssetBundleHandle> GetAssetBundle(std::string setName, ProgressReport progress);

  /// Handles held for the set (for tests and diagnostics).
  size_t HeldCount(const std::string& setName) const;

 private:
  DollSetInfo* FindEntry(const std::string& setName);

  DollSetConfigLoader& dollSetConfigLoader_;
  IGroupProgress& progress_;
  std::string bundleBaseUrl_;
  std::map<std::string, std::stack<AssetBundleHandle>> mapHadles_;
};

}  // namespace game

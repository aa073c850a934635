#pragma once
// Every doll comes as three bundles, one per screen that shows her (main menu, care, dress-up), named
// doll name + screen key and kept on the server under "dolls" + screen key. Screen loads go through the
// shared, counted bundle cache and keep the objects they instantiated when the bundle is unloaded.

#include <set>

#include "content/configs/NamedConfigLoaders.h"
#include "content/loaders/IDollAssetLoader.h"

namespace game {

class DollAssetsLoader final : public IDollAssetLoader {
 public:
  /// Attempts per bundle of a start-up pre-download.
  static constexpr int kAttempts = 3;
  /// The wait after the first failed attempt; each later wait is 5 s longer, at most 30 s.
  static constexpr double kFirstWaitSeconds = 5.0;
  static constexpr double kWaitStepSeconds = 5.0;
  static constexpr double kMaxWaitSeconds = 30.0;

  /// Both borrowed. `bundleBaseUrl` is the content host's bundle address.
  DollAssetsLoader(IDollListLoader& dollListLoader, std::string bundleBaseUrl)
      : _dollListLoader(dollListLoader), bundleBaseUrl_(std::move(bundleBaseUrl)) {}

  void FillDollUrls() override;
  engine::Task<bool> PreDownloadDollAndAdditionalItemsFromServer(
      DollResources dollResource, std::optional<AdditionalItemsConfig> additionalItemsConfig) override;
  engine::Task<std::vector<engine::Ref<DollInMainMenu>>> SpawnLocalDollsInMainMenu(
      std::vector<std::string> dollNames, engine::Transform* parent, engine::CancellationToken token) override;
  engine::Task<engine::Ref<DollInMainMenu>> SpawnDollToMainMenu(std::string dollName, engine::Transform* parent) override;
  engine::Task<engine::Ref<engine::GameObject>> SpawnSkinningCareDoll(std::string dollName, engine::Transform* parent,
                                                                     ProgressReport progress) override;
  engine::Task<engine::Ref<engine::GameObject>> GetDressUpDoll(std::string dollName, ProgressReport progress) override;
  engine::Task<engine::Ref<engine::GameObject>> SpawnDressUpDoll(std::string dollName, engine::Transform* parent,
                                                                ProgressReport progress) override;

  /// What a bundle name says about its screen: the name less the doll-name prefix (the whole name when
  /// it does not start with the doll's name). Throws std::invalid_argument for an empty doll name.
  static std::string ScreenKey(const std::string& dollName, const std::string& bundleName);
  /// base / ("dolls" + screen key) / (doll + screen key + extension).
  std::string DollBundleUrl(const std::string& dollName, const std::string& bundleName) const;

  /// The doll's bundle for one screen: from the server when her descriptor for it is usable, else the
  /// built-in one. Throws std::invalid_argument for a doll name that is not a plain name.
  engine::Task<AssetBundleHandle> LoadBundle(std::string dollName, std::string streamingSuffix,
                                             std::string streamingFolder, std::string bundleType,
                                             ProgressReport progress);

 private:
  /// The extras of the doll not yet taken in this run, each with its group's address and version.
  /// Extras their group does not list are left to the built-in folder, with a warning.
  std::vector<BundleInfo> GenerateAdditionalBundleDolls(const DollResources& doll,
                                                        const std::optional<AdditionalItemsConfig>& config);
  std::optional<BundleInfo> GenerateItemInAdditionalBundleInfo(const std::string& itemName,
                                                               const std::optional<AdditionalBundlesDoll>& group,
                                                               const char* builtInFolder);
  /// True when the name was taken before; otherwise marks it.
  bool ExistsOrAddItem(const std::string& name);
  engine::Task<bool> PreloadWithRetries(BundleInfo info);

  std::set<std::string> _alreadyCheckedDollResources;
  IDollListLoader& _dollListLoader;
  std::string bundleBaseUrl_;
};

}  // namespace game

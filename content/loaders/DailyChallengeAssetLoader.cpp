/*
 * Gives the listed dates their addresses, pre-downloads their bundles and serves each date's
 * settings asset by id. A request is answered from the loaded map, else joins a load under way,
 * else starts one and passes the result to those waiting. The address step in
 * DownloadMissingDatesFromServer has to come first, because a listed date with an empty address
 * loads as null. Each load carries a number by which it recognises its own entry in the loading
 * map.
 */
#include "content/loaders/DailyChallengeAssetLoader.h"

#include "content/bundles/AssetLoaderHelper.h"
#include "engine/platform/Log.h"

namespace game {

DailyChallengeAssetLoader::DailyChallengeAssetLoader(IDailyChallengeListLoader& listLoader, IGroupProgress& progress,
                                                     std::string bundleBaseUrl)
    : _dailyChallengeListLoader(listLoader), _progress(progress), bundleBaseUrl_(std::move(bundleBaseUrl)) {
  // The same constant is the progress key, the folder in the address and the built-in folder, so
  // changing it affects all three.
  _progress.AddGroup(FOLDER_NAME, 10);
}

void DailyChallengeAssetLoader::FillUrlsOnConfig(DailyChallengesResources& config) const {
  for (DatingDailyChallengeResources& date : config.datingChallenges) {
    if (!IsPlainContentName(date.datingId) || !IsPlainContentName(date.mainBundleInfo.name)) {
      engine::PlatformLog::Error("date '" + date.datingId + "' gets no address: its names must be plain names");
      // An empty address is the mark of a refused date, which both the pre-download and the
      // preview load test for.
      date.mainBundleInfo.url.clear();
      continue;
    }
    date.mainBundleInfo.url = JoinPath({bundleBaseUrl_, FOLDER_NAME,
                                        date.mainBundleInfo.name + std::string(AssetLoaderHelper::kBundleExtension)});
  }
}

engine::Task<void> DailyChallengeAssetLoader::DownloadMissingDatesFromServer() {
  auto& resources = _dailyChallengeListLoader.DailyChallengesResources();
  if (resources) FillUrlsOnConfig(*resources);
  // Copied after the addresses are filled, so the copy carries them, and the loop stays valid if
  // the loader's list is replaced during a wait.
  const std::vector<DatingDailyChallengeResources> dates =
      resources ? resources->datingChallenges : std::vector<DatingDailyChallengeResources>{};
  _progress.SetSubgroupCount(FOLDER_NAME, static_cast<int>(dates.size()));
  for (const DatingDailyChallengeResources& date : dates) {
    if (!date.mainBundleInfo.url.empty()) co_await AssetLoaderHelper::PreDownloadAssetBundle(date.mainBundleInfo);
    // Refused dates count too; otherwise the group would never reach its total.
    _progress.IncrementCompletedSubGroupProgress(FOLDER_NAME);
  }
}

engine::Task<DailyChallengeAssetLoader::InfoPtr> DailyChallengeAssetLoader::LoadDatingChallengePreview(
    std::string datingId) {
  if (auto it = loadedDictionary.find(datingId); it != loadedDictionary.end()) co_return it->second;
  if (auto it = loadingDictionary.find(datingId); it != loadingDictionary.end()) {
    // The task is taken out before waiting, because an unload may erase the map entry in the
    // meantime.
    engine::Task<InfoPtr> shared = it->second.source.Task();
    InfoPtr info = co_await std::move(shared);
    co_return info;
  }
  // Checked before the load is registered, so a refused id leaves no entry that later requests
  // would wait on.
  if (!IsPlainContentName(datingId)) throw std::invalid_argument("date id '" + datingId + "' is not a plain name");
  engine::CompletionSource<InfoPtr> source;
  // If load 1 is forgotten and load 2 registers under the same id, load 1 finds number 2 in the
  // entry when it ends and leaves it alone.
  const uint64_t load = ++loads_;
  loadingDictionary[datingId] = Loading{load, source};
  // The id "date_5" gives "date_5_datingdailychallenge", the asset's name inside the bundle and
  // also the name of the built-in bundle.
  const std::string assetName = datingId + DAILYCHALLENGE_SUFFIX;

  const DatingDailyChallengeResources* listed = nullptr;
  if (auto& resources = _dailyChallengeListLoader.DailyChallengesResources()) {
    for (const auto& date : resources->datingChallenges) {
      if (date.datingId == datingId) {
        listed = &date;
        break;
      }
    }
  }
  AssetLoaderHelper::BundlePtr bundle;
  std::exception_ptr failure;
  try {
    if (listed != nullptr && listed->mainBundleInfo.url.empty()) {
      // Listed, but refused an address (its names are not plain): there is nothing to load.
      engine::PlatformLog::Error("date '" + datingId + "' has no address; nothing is loaded");
    } else if (listed != nullptr) {
      // Copied because `listed` points into the loader's record, which may be replaced while the
      // download is awaited.
      BundleInfo info = listed->mainBundleInfo;
      bundle = co_await AssetLoaderHelper::DownloadAssetBundle(info, ProgressReport());
    } else {
      bundle = co_await AssetLoaderHelper::GetAssetBundleFromStreamingAssets(assetName, FOLDER_NAME);
    }
  } catch (...) {
    // Held back so that the loading entry is removed and the waiting requests are answered before
    // the error goes on.
    failure = std::current_exception();
  }
  InfoPtr info;
  if (bundle) {
    if (auto settings = bundle->TryLoadAsset<engine::SettingsAsset>(assetName)) {
      // The info holds the bundle together with the settings, so the bundle object lives at least
      // as long as the info. A failed load stores nothing, and a later request tries again.
      info = std::make_shared<DatingChallengeInfo>(DatingChallengeInfo{settings, bundle});
      loadedDictionary[datingId] = info;
    }
  }
  // Only this load's own entry goes: an unload and a new load may have replaced it meanwhile.
  if (auto it = loadingDictionary.find(datingId); it != loadingDictionary.end() && it->second.load == load) {
    loadingDictionary.erase(it);
  }
  // Comes after both maps are up to date. On failure the requests that joined get null, while the
  // exception reaches only the caller that started the load.
  source.TrySetResult(info);
  if (failure) std::rethrow_exception(failure);
  co_return info;
}

void DailyChallengeAssetLoader::UnLoadDatingChallengePreview(const std::string& datingId) {
  if (datingId.empty()) return;
  loadedDictionary.erase(datingId);
  // Forgetting the entry does not stop a running load; it still completes its own source, so
  // requests already waiting get their answer.
  loadingDictionary.erase(datingId);
}

}  // namespace game

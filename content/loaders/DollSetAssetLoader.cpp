/*
 * Fetches the sticker sets listed in the config at start and later hands out their bundles by set
 * name. The start-up pass writes each accepted set's address into the config's own list, and
 * GetAssetBundle reads it from there. Each bundle handed out leaves a handle on a stack kept per
 * set name, and ReleaseBundle takes one off, so gets and releases have to balance.
 */
#include "content/loaders/DollSetAssetLoader.h"

#include <set>

#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {

namespace {
std::string BundleFile(const std::string& name) { return name + std::string(AssetLoaderHelper::kBundleExtension); }
}  // namespace

DollSetAssetLoader::DollSetAssetLoader(DollSetConfigLoader& configLoader, IGroupProgress& progress,
                                       std::string bundleBaseUrl)
    : dollSetConfigLoader_(configLoader), progress_(progress), bundleBaseUrl_(std::move(bundleBaseUrl)) {
  // The group has to exist before the start-up pass reports to it, so it is registered on
  // construction.
  progress_.AddGroup(FOLDER_NAME, 5);
}

engine::Task<void> DollSetAssetLoader::DownloadMissingDollSetsFromServer() {
  auto& config = dollSetConfigLoader_.Config;
  std::vector<DollSetInfo>* list = config && config->dollSetList ? &*config->dollSetList : nullptr;
  // Sets the count to 0 when there is no list, so the group expects no steps before the early
  // return.
  progress_.SetSubgroupCount(FOLDER_NAME, list != nullptr ? static_cast<int>(list->size()) : 0);
  if (list == nullptr || list->empty()) co_return;
  IStickersDollSetsManager* stickers = EventBus::GetSubscribers<IStickersDollSetsManager>().FirstOrDefault();
  std::set<int> orders;
  // Indices, not references: the list belongs to the config and the loop waits a frame per set.
  for (size_t i = 0; i < list->size(); ++i) {
    // Works on a copy, which stays valid across the waits even if the list changes its storage.
    DollSetInfo entry = (*list)[i];
    if (!IsPlainContentName(entry.dollName) || !IsPlainContentName(entry.bundleInfo.name)) {
      engine::PlatformLog::Error("doll set '" + entry.dollName + "' skipped: its names must be plain names");
      // A skipped set still counts as a step; otherwise the group could not reach the count set
      // from the list's size.
      progress_.IncrementCompletedSubGroupProgress(FOLDER_NAME);
      continue;
    }
    // The first set with an order keeps it: with orders 1, 2, 2 the third set is skipped.
    if (!orders.insert(entry.Order).second) {
      engine::PlatformLog::Error("doll set '" + entry.dollName + "' skipped: another set has the order " +
                                 std::to_string(entry.Order));
      progress_.IncrementCompletedSubGroupProgress(FOLDER_NAME);
      continue;
    }
    (*list)[i].bundleInfo.url = JoinPath({bundleBaseUrl_, FOLDER_NAME, BundleFile(entry.bundleInfo.name)});
    // The copy needs the address too, since the pre-download and the sticker service are given the
    // copy, while later loads read the list.
    entry.bundleInfo.url = (*list)[i].bundleInfo.url;
    co_await AssetLoaderHelper::PreDownloadAssetBundle(entry.bundleInfo);
    progress_.IncrementCompletedSubGroupProgress(FOLDER_NAME);
    if (stickers != nullptr) stickers->OnStickerDollSetPreloaded(entry);
    co_await engine::NextFrame();
  }
}

DollSetInfo* DollSetAssetLoader::FindEntry(const std::string& setName) {
  auto& config = dollSetConfigLoader_.Config;
  // A config that has not arrived looks the same as an unlisted set, so GetAssetBundle then turns
  // to the built-in bundle.
  if (!config || !config->dollSetList) return nullptr;
  for (DollSetInfo& entry : *config->dollSetList) {
    // The sticker-set service asks by the name it was told, which is the entry's doll name.
    if (entry.dollName == setName) return &entry;
  }
  return nullptr;
}

engine::Task<AssetBundleHandle> DollSetAssetLoader::GetAssetBundle(std::string setName, ProgressReport progress) {
  if (!IsPlainContentName(setName)) throw std::invalid_argument("doll set name '" + setName + "' is not a plain name");
  // Set "spring" is looked for as bundle "spring_dollset".
  const std::string bundleName = setName + "_dollset";
  DollSetInfo* entry = FindEntry(setName);
  if (entry == nullptr) {
    BundleInfo local(LocalPathStorage::GetStreamingAssetFolderLocation(BundleFile(bundleName), FOLDER_NAME));
    AssetBundleHandle handle = co_await AssetLoaderHelper::LoadBundleFromSteamingAssets(local, true, std::move(progress));
    co_return handle;
  }
  // A listed set without an address gives an empty handle and does not fall back to the built-in
  // copy. Addresses are written by DownloadMissingDollSetsFromServer, so that has to reach the set
  // first.
  if (entry->bundleInfo.url.empty()) {
    engine::PlatformLog::Error("Url for '" + bundleName + "' is empty.");
    co_return AssetBundleHandle();
  }
  // Copied before the wait, so the load does not depend on entry, which points into the config's
  // list.
  BundleInfo info = entry->bundleInfo;
  AssetBundleHandle handle = co_await AssetLoaderHelper::LoadBundleFromServer(info, true, std::move(progress));
  co_return handle;
}

engine::Task<AssetLoaderHelper::BundlePtr> DollSetAssetLoader::GetDollSetAssetBundle(std::string setName,
                                                                                    ProgressReport progress) {
  if (!IsPlainContentName(setName)) {
    // Refused, but held as an empty handle all the same: every get is paired with its caller's release.
    engine::PlatformLog::Error("doll set name '" + setName + "' refused: it must be a plain name");
    mapHadles_[setName].push(AssetBundleHandle());
    co_return nullptr;
  }
  AssetBundleHandle handle = co_await GetAssetBundle(setName, std::move(progress));
  // The bundle pointer is taken out before the handle is moved onto the stack. An empty handle is
  // pushed as well, so the caller's release finds its counterpart.
  AssetLoaderHelper::BundlePtr bundle = handle.Bundle;
  mapHadles_[setName].push(std::move(handle));
  co_return bundle;
}

engine::Task<std::shared_ptr<const StickerDollSetAsset>> DollSetAssetLoader::GetStickerDollSet(std::string setName,
                                                                                              ProgressReport progress) {
  // setName is copied, not moved, because the asset name is built from it after the wait. A null
  // return still leaves a handle to be released.
  AssetLoaderHelper::BundlePtr bundle = co_await GetDollSetAssetBundle(setName, std::move(progress));
  if (!bundle) co_return nullptr;
  co_return bundle->TryLoadAsset<engine::SettingsAsset>(setName + "_stickerset");
}

void DollSetAssetLoader::ReleaseBundle(const std::string& setName) {
  auto it = mapHadles_.find(setName);
  if (it == mapHadles_.end()) {
    DebugLog::LogError("Asset '" + setName + "' for realese not found.");
    return;
  }
  // Copied first, because pop destroys the stack's own element and erase may then remove the whole
  // stack. After two gets, one release leaves HeldCount at 1, a second removes the entry, and a
  // third only logs the error.
  AssetBundleHandle handle = it->second.top();
  it->second.pop();
  if (it->second.empty()) mapHadles_.erase(it);
  handle.DisposeAsync().Forget();
}

size_t DollSetAssetLoader::HeldCount(const std::string& setName) const {
  auto it = mapHadles_.find(setName);
  return it == mapHadles_.end() ? 0 : it->second.size();
}

}  // namespace game

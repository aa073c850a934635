/*
 * Bundles are loaded here in two ways: shared through a keyed cache with a count, or plain with no
 * count. A shared load passes its key's gate, finds or creates the entry in inFlight_, raises
 * refCount_ and hands out a handle. Disposing the handle goes through the same gate and lowers the
 * count, and the last release removes the entry and unloads the bundle. Remote bundles come from
 * the download cache when the wanted version is there, else from the web. The maps and settings
 * are static and have no lock, so Configure must run before the first load.
 */
#include "content/bundles/AssetLoaderHelper.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/platform/Log.h"
#include "foundation/platform/LocalPathStorage.h"

namespace game {

namespace {
// The download cache is a speed-up: a copy that cannot be written or cleared costs a later download,
// never the bundle in hand.
void LogIfFailed(const engine::Status& status, const std::string& bundleName) {
  if (!status) engine::PlatformLog::Warning("bundle cache '" + bundleName + "': " + status.Message());
}
}  // namespace

// The URL wins when both URL and path are set. With URL "u" and a valid hash "h" the key is "u|h",
// so two versions of one URL are separate entries with separate counts.
std::string AssetLoaderHelper::MakeKey(const BundleInfo& info) {
  if (info.url.empty()) return info.path;
  if (info.Hash128.IsValid()) return info.url + "|" + info.Hash128.ToString();
  return info.url;
}

// Gates are made on first use and kept after the bundle is gone. The map holds them by pointer, so
// a returned reference stays good when later keys make the map grow.
engine::AsyncGate& AssetLoaderHelper::GetGate(const std::string& key) {
  auto& gate = gates_[key];
  if (!gate) gate = std::make_unique<engine::AsyncGate>();
  return *gate;
}

int AssetLoaderHelper::RefCount(const std::string& key) {
  auto it = refCount_.find(key);
  return it == refCount_.end() ? 0 : it->second;
}

bool AssetLoaderHelper::IsInFlight(const std::string& key) { return inFlight_.contains(key); }

void AssetLoaderHelper::ResetForTests() {
  inFlight_.clear();
  refCount_.clear();
  gates_.clear();
}

// The lease is held until the coroutine ends, across the download too. A second load of the key
// therefore resumes only when the first has either left a finished entry or removed it.
engine::Task<AssetBundleHandle> AssetLoaderHelper::LoadBundle(BundleInfo bundleInfo, bool remote,
                                                              bool unloadAllLoadedObjects, ProgressReport progress) {
  if (remote && bundleInfo.url.empty()) throw std::invalid_argument("BundleInfo.url is empty");
  if (!remote && bundleInfo.path.empty()) throw std::invalid_argument("BundleInfo.path is empty");

  const std::string key = MakeKey(bundleInfo);
  engine::GateLease lease = co_await GetGate(key).EnterAsync();

  // The entry outlives its load and serves as the shared bundle until the last release. Failed
  // loads erase theirs before the gate opens, so the count raised here belongs to a loaded bundle.
  if (auto it = inFlight_.find(key); it != inFlight_.end()) {
    engine::Task<BundlePtr> shared = it->second.Task();
    BundlePtr bundle = co_await std::move(shared);
    ++refCount_[key];
    if (progress) progress(1.0f);
    co_return AssetBundleHandle(std::move(bundle), key, unloadAllLoadedObjects);
  }

  engine::CompletionSource<BundlePtr> source;
  // Entered before the load begins, so that IsInFlight reports true while the bundle is still on
  // its way.
  inFlight_.emplace(key, source);
  BundlePtr bundle;
  try {
    if (!remote) {
      engine::AssetBundle::LoadResult loaded = engine::AssetBundle::LoadFromFile(bundleInfo.path, settings_.assetContext);
      bundle = loaded.bundle;
      if (progress) progress(1.0f);
    } else {
      bundle = co_await ObtainRemote(bundleInfo, progress, true);
    }
  } catch (...) {
    // Later loads of the key must not wait on an entry nobody will complete.
    inFlight_.erase(key);
    source.TrySetResult(BundlePtr());
    throw;
  }

  // A failed load leaves no entry and no count, so the next load of the key tries afresh. Its
  // handle is invalid and its disposal releases nothing, which is why a count must not be taken
  // here.
  if (!bundle) {
    source.TrySetResult(BundlePtr());
    inFlight_.erase(key);
    co_return AssetBundleHandle(nullptr, key, unloadAllLoadedObjects);
  }
  ++refCount_[key];
  source.TrySetResult(bundle);
  co_return AssetBundleHandle(std::move(bundle), key, unloadAllLoadedObjects);
}

// With two holders the first release takes the count from 2 to 1 and returns false; the second
// takes it to 0, drops the entry and unloads. Only the last caller's unload mode has any effect.
engine::Task<bool> AssetLoaderHelper::Release(std::string key, BundlePtr bundle, bool unloadAllLoadedObjects) {
  engine::GateLease lease = co_await GetGate(key).EnterAsync();
  auto it = refCount_.find(key);
  // An unknown key, as after ResetForTests, leaves the bundle untouched.
  if (it == refCount_.end()) co_return false;
  if (--it->second > 0) co_return false;
  refCount_.erase(it);
  inFlight_.erase(key);
  if (bundle) bundle->Unload(unloadAllLoadedObjects);
  co_return true;
}

// Nothing on the handle records the disposal, so a second call would take away another holder's
// count.
engine::Task<void> AssetBundleHandle::DisposeAsync() const {
  if (!_valid) co_return;
  co_await AssetLoaderHelper::Release(_key, Bundle, _unloadAllLoadedObjects);
}

engine::Task<AssetLoaderHelper::BundlePtr> AssetLoaderHelper::ObtainRemote(BundleInfo info, ProgressReport progress,
                                                                         bool logWithError) {
  const std::string bundleName = engine::BundleDownloadCache::NameFromUrl(info.url);
  // Without a valid hash or a download cache the bundle is fetched each time and no copy is kept.
  const bool versioned = info.Hash128.IsValid() && settings_.downloadCache != nullptr;
  if (versioned && settings_.downloadCache->IsCached(bundleName, info.Hash128)) {
    if (auto bytes = settings_.downloadCache->Load(bundleName, info.Hash128)) {
      auto loaded = engine::AssetBundle::LoadFromMemory(std::move(*bytes), settings_.assetContext);
      if (loaded) {
        if (progress) progress(1.0f);
        co_return loaded.bundle;
      }
    }
    // A damaged copy is dropped and fetched again.
    LogIfFailed(settings_.downloadCache->ClearAllCachedVersions(bundleName), bundleName);
  }

  auto fail = [&](const std::string& error) {
    engine::PlatformLog::Info(logWithError ? info.url + " load fail: " + error : info.url + " load fail");
  };
  if (settings_.web == nullptr) {
    fail("no downloader");
    co_return nullptr;
  }
  engine::CancellationTokenSource linked = engine::CancellationTokenSource::CreateLinked({settings_.applicationExit});
  ContentWebRequest request;
  request.url = info.url;
  // The request gets a reporter that does nothing when the caller gave none, so its callback is
  // never empty.
  request.progress = progress ? progress : ProgressReport(&AssetLoaderHelper::MockProgressReport);
  request.token = linked.Token();
  ContentWebResult result = co_await settings_.web->Get(std::move(request));
  linked.Dispose();
  if (!result.ok) {
    fail(result.error);
    co_return nullptr;
  }
  // The bytes are passed without a move because the store below still needs them. Storing comes
  // after the bundle has loaded, so a reply that is not a bundle never reaches the download cache.
  auto loaded = engine::AssetBundle::LoadFromMemory(result.bytes, settings_.assetContext);
  if (!loaded) {
    fail(loaded.error);
    co_return nullptr;
  }
  if (versioned) LogIfFailed(settings_.downloadCache->Store(bundleName, info.Hash128, result.bytes), bundleName);
  if (progress) progress(1.0f);
  co_return loaded.bundle;
}

engine::Task<AssetLoaderHelper::BundlePtr> AssetLoaderHelper::DownloadAssetBundle(BundleInfo info,
                                                                                ProgressReport progress) {
  BundlePtr bundle = co_await ObtainRemote(std::move(info), std::move(progress), false);
  co_return bundle;
}

namespace {
bool CachedAtVersion(const BundleInfo& info) {
  const auto* cache = AssetLoaderHelper::Settings().downloadCache;
  return info.Hash128.IsValid() && cache != nullptr &&
         cache->IsCached(engine::BundleDownloadCache::NameFromUrl(info.url), info.Hash128);
}
void ClearCachedVersions(const BundleInfo& info) {
  if (auto* cache = AssetLoaderHelper::Settings().downloadCache) {
    const std::string name = engine::BundleDownloadCache::NameFromUrl(info.url);
    LogIfFailed(cache->ClearAllCachedVersions(name), name);
  }
}
}  // namespace

// The bundle is loaded only for the copy that ObtainRemote stores, then its count is given back at
// once. Exceptions from the load or the disposal are logged and become false.
engine::Task<bool> AssetLoaderHelper::PreloadAssetBundleFromServer(BundleInfo info) {
  if (CachedAtVersion(info)) co_return true;
  bool ok = false;
  try {
    ClearCachedVersions(info);
    AssetBundleHandle handle = co_await LoadBundle(info, true, true, ProgressReport());
    ok = handle.Bundle != nullptr;
    co_await handle.DisposeAsync();
  } catch (const std::exception& e) {
    engine::PlatformLog::Info(info.url + " load fail: " + e.what());
    ok = false;
  }
  co_return ok;
}

// This download takes no count in the shared cache, so no release will ever unload the bundle and
// it has to be unloaded here.
engine::Task<bool> AssetLoaderHelper::PreDownloadAssetBundle(BundleInfo info) {
  if (CachedAtVersion(info)) co_return true;
  ClearCachedVersions(info);
  BundlePtr bundle = co_await DownloadAssetBundle(info, ProgressReport());
  if (!bundle) co_return false;
  bundle->Unload(true);
  co_return true;
}

// The load runs without suspending, and a failure is an exception here, where the remote path
// returns null.
engine::Task<AssetLoaderHelper::BundlePtr> AssetLoaderHelper::GetAssetBundle(std::string path) {
  engine::AssetBundle::LoadResult loaded = engine::AssetBundle::LoadFromFile(path, settings_.assetContext);
  if (!loaded) throw std::invalid_argument("Assetbundle not found or corrupted on '" + path + "'.");
  co_return loaded.bundle;
}

engine::Task<AssetLoaderHelper::BundlePtr> AssetLoaderHelper::GetAssetBundleFromStreamingAssets(
    std::string filenameAssetBundle, std::string folder) {
  // The extension is added here, so callers pass the bare file name.
  const std::string path =
      LocalPathStorage::GetStreamingAssetFolderLocation(filenameAssetBundle + std::string(kBundleExtension), folder);
  BundlePtr bundle = co_await GetAssetBundle(path);
  co_return bundle;
}

}  // namespace game

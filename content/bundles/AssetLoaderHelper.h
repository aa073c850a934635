#pragma once
// The one place that turns a bundle descriptor into a loaded bundle. Dolls and doll sets go through the
// shared, counted cache (LoadBundle): one load per key, shared by every holder, unloaded with the last
// release; loads and releases of one key are serialised by its one-permit gate. Everything else takes
// plain bundles (no sharing, no count) and unloads them itself. Process-wide, main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "content/bundles/AssetBundleHandle.h"
#include "content/records/BundleInfo.h"
#include "content/web/IContentWeb.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleDownloadCache.h"
#include "engine/assets/BundleFormat.h"
#include "engine/async/AsyncGate.h"
#include "engine/async/CompletionSource.h"

namespace game {

/// A bundle that loaded but lacks the asset asked for.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A fraction reporter (0..1); empty means "not wanted".
using ProgressReport = std::function<void(float)>;

struct AssetLoaderSettings {
  /// Downloads; null makes every remote load fail with a log line.
  IContentWeb* web = nullptr;
  /// The versioned copy of downloaded bundles on the device; null keeps nothing.
  engine::BundleDownloadCache* downloadCache = nullptr;
  /// Where bundle templates are built and which component types they may use.
  engine::AssetContext assetContext;
  /// Cancelled when the application quits: downloads in progress are aborted.
  engine::CancellationToken applicationExit;
};

class AssetLoaderHelper {
 public:
  using BundlePtr = std::shared_ptr<engine::AssetBundle>;
  /// Appended to every bundle file name, on the server and in the built-in folder.
  static constexpr std::string_view kBundleExtension = engine::kBundleExtension;

  static void Configure(AssetLoaderSettings settings) { settings_ = std::move(settings); }
  static const AssetLoaderSettings& Settings() { return settings_; }

  // --- the shared, counted cache ---
  /// Throws std::invalid_argument "BundleInfo.url is empty" / "BundleInfo.path is empty" before anything.
  static engine::Task<AssetBundleHandle> LoadBundle(BundleInfo bundleInfo, bool remote, bool unloadAllLoadedObjects,
                                                    ProgressReport progress);
  static engine::Task<AssetBundleHandle> LoadBundleFromServer(BundleInfo info, bool unloadAllLoadedObjects,
                                                              ProgressReport progress) {
    return LoadBundle(std::move(info), true, unloadAllLoadedObjects, std::move(progress));
  }
  static engine::Task<AssetBundleHandle> LoadBundleFromSteamingAssets(BundleInfo info, bool unloadAllLoadedObjects,
                                                                      ProgressReport progress) {
    return LoadBundle(std::move(info), false, unloadAllLoadedObjects, std::move(progress));
  }
  /// Releases one count of `key`; true when this release unloaded the bundle.
  static engine::Task<bool> Release(std::string key, BundlePtr bundle, bool unloadAllLoadedObjects);
  /// Path for local descriptors, "url|hash" with a valid hash, else the URL.
  static std::string MakeKey(const BundleInfo& info);
  static engine::AsyncGate& GetGate(const std::string& key);
  /// Live handles of a key (0 when not loaded).
  static int RefCount(const std::string& key);
  /// Whether the key has a load under way or a loaded shared bundle.
  static bool IsInFlight(const std::string& key);

  // --- plain helpers ---
  /// One versioned download (from the download cache when that version is there); null when it failed.
  static engine::Task<BundlePtr> DownloadAssetBundle(BundleInfo info, ProgressReport progress);
  /// Makes sure the version is in the download cache, through the shared cache; never throws.
  static engine::Task<bool> PreloadAssetBundleFromServer(BundleInfo info);
  /// The same through a plain download; errors reach the caller.
  static engine::Task<bool> PreDownloadAssetBundle(BundleInfo info);
  /// A built-in bundle; throws std::invalid_argument "Assetbundle not found or corrupted on '<path>'.".
  static engine::Task<BundlePtr> GetAssetBundle(std::string path);
  static engine::Task<BundlePtr> GetAssetBundleFromStreamingAssets(std::string filenameAssetBundle, std::string folder);
  /// One asset of a built-in bundle; the bundle is unloaded keeping the asset. A missing asset throws
  /// MissingReferenceError "folder/file [asset]".
  template <class T>
  static engine::Task<typename engine::AssetTraits<T>::Handle> GetAssetFromStreamingAssets(std::string filenameAssetBundle,
                                                                                         std::string folder,
                                                                                         std::string assetName) {
    BundlePtr bundle = co_await GetAssetBundleFromStreamingAssets(filenameAssetBundle, folder);
    auto asset = bundle->TryLoadAsset<T>(assetName);
    bundle->Unload(false);
    if (!asset) throw MissingReferenceError(folder + "/" + filenameAssetBundle + " [" + assetName + "]");
    co_return asset;
  }
  static void MockProgressReport(float /*fraction*/) {}

  /// Forgets every entry, count and gate (tests that start over).
  static void ResetForTests();

 private:
  /// The bundle of a remote descriptor: from the download cache at its version, else downloaded (and
  /// then kept in the cache). `logWithError` picks the log line of the shared load.
  static engine::Task<BundlePtr> ObtainRemote(BundleInfo info, ProgressReport progress, bool logWithError);

  static inline AssetLoaderSettings settings_;
  static inline std::unordered_map<std::string, engine::CompletionSource<BundlePtr>> inFlight_;
  static inline std::unordered_map<std::string, int> refCount_;
  static inline std::unordered_map<std::string, std::unique_ptr<engine::AsyncGate>> gates_;
};

}  // namespace game

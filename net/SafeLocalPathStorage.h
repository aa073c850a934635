#pragma once
// The download cache's side of LocalPathStorage: its paths as cache-path providers. LocalPathStorage
// refuses a URL that would leave its folder or land on the game's own files (an empty path), and such a
// download is simply not cached.

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/AppPaths.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/platform/Platform.h"

namespace game {

class SafeLocalPathStorage {
 public:
  using PathProvider = std::function<std::string(const std::string&)>;

  /// Sets LocalPathStorage up and takes note of the game's own files; call once at start.
  static void Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl);

  /// LocalPathStorage's contest picture folder.
  static std::string GetContestImageCacheLocation() { return LocalPathStorage::GetContestImageCacheLocation(); }
  /// LocalPathStorage's paths for the URL, or empty when the URL is refused.
  static std::string GetContestImageCacheLocationFromUrl(std::string_view url);
  static std::string GetPersistentLocationFromUrl(std::string_view url);
  static std::string GetCacheLocationFromUrl(std::string_view url);

  /// The same as cache-path providers for WebAssetRequest::Caching.
  static PathProvider PersistentProvider();
  static PathProvider CacheProvider();
  static PathProvider ContestImageProvider();

  /// True when LocalPathStorage maps the URL's path at all.
  static bool IsSafeUrlPath(std::string_view url);
};

}  // namespace game

#pragma once
// The download cache's side of LocalPathStorage: the same paths, but only for URLs that are safe to map.
// A URL is a stranger's text, so a path made from it must never leave its folder and never land on the
// game's own files (the saves folder, the unlocked-items file, the preferences). A URL that would gets
// no path at all (an empty text), and its download is simply not cached. Nothing of the URL is
// percent-decoded on the way: "%2e%2e" stays a name and is refused as the ".." it spells.

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/AppPaths.h"
#include "foundation/LocalPathStorage.h"
#include "foundation/Platform.h"

namespace game {

class SafeLocalPathStorage {
 public:
  static constexpr const char* kSavesFolder = "saves";
  static constexpr const char* kUnlockedItemsFile = "UnlockedItems.json";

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

  /// True for an http(s)-like URL whose path, as written, has a last segment and no segment that climbs
  /// ("." or "..", also with escaped dots), no back slash (also escaped) and no escaped NUL.
  static bool IsSafeUrlPath(std::string_view url);

 private:
  static std::string Checked(std::string path, const std::string& folder);
};

}  // namespace game

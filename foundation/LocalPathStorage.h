#pragma once
// Where files live on the device: built-in (streaming) files, the contest picture cache, and copies of
// downloaded files named after their URL's path, whatever the host and query.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AppPaths.h"
#include "foundation/Platform.h"

namespace game {

class LocalPathStorage {
 public:
  static constexpr const char* contestImagesFolder = "contestImages";

  /// The device's folders, the store of the build and the content-bundle base address; set at start.
  static void Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl);

  /// iOS builds keep built-in files in a sub-folder per kind; the others keep them all in one place.
  static std::string GetStreamingAssetFolderLocation(const std::string& fileName, const std::string& fileSpecification);
  static std::string GetContestImageCacheLocation();
  /// The contest picture's file name under the contest cache.
  static std::string GetContestImageCacheLocationFromUrl(std::string_view url);
  static std::string GetPersistentLocationFromUrl(std::string_view url);
  static std::string GetCacheLocationFromUrl(std::string_view url);
  /// The persistent folder plus the URL less as many characters as the bundle base address has.
  static std::string GetAssetBundleCashLocationFromUrl(std::string_view url);

  static std::string CombinePath(const std::vector<std::string>& components);
  /// The path split at '/', empty parts dropped when `removeEmpty`.
  static std::vector<std::string> SplitPath(std::string_view path, bool removeEmpty = true);
  /// The URL's path (escaped form, no host, query or fragment) as non-empty segments.
  static std::vector<std::string> UrlPathSegments(std::string_view url);
};

}  // namespace game

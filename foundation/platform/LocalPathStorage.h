#pragma once
// Where files live on the device: built-in (streaming) files, the contest picture cache, and copies of
// downloaded files named after their URL's path, whatever the host and query.
//
// A URL is a stranger's text (it comes from remote configs), so a path made from it must never leave its
// folder and never land on the game's own files: the saves folder, the unlocked-items file and the
// preferences. A URL that would, or that is not a plain http(s) address with a file name at the end of its
// path, gets no path at all (an empty text, with a warning in the log), and its download is not cached.
// Nothing of the URL is percent-decoded on the way: "%2e%2e" stays a name and is refused as the ".." it
// spells, "%2f" stays part of one file name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AppPaths.h"
#include "foundation/platform/Platform.h"

namespace game {

class LocalPathStorage {
 public:
  static constexpr const char* contestImagesFolder = "contestImages";
  /// The game's own files in the persistent folder, which no URL may be mapped onto.
  static constexpr const char* kSavesFolder = "saves";
  static constexpr const char* kUnlockedItemsFile = "UnlockedItems.json";

  /// The device's folders, the store of the build and the content-bundle base address; set at start.
  static void Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl);

  /// iOS builds keep built-in files in a sub-folder per kind; the others keep them all in one place.
  static std::string GetStreamingAssetFolderLocation(const std::string& fileName, const std::string& fileSpecification);
  static std::string GetContestImageCacheLocation();
  /// The contest picture's file under the contest cache, named by the MD5 of the whole address; empty
  /// when the URL is refused.
  static std::string GetContestImageCacheLocationFromUrl(std::string_view url);
  /// The URL's path under the persistent folder; empty when the URL is refused.
  static std::string GetPersistentLocationFromUrl(std::string_view url);
  /// The URL's path under the temporary-cache folder; empty when the URL is refused.
  static std::string GetCacheLocationFromUrl(std::string_view url);
  /// The persistent folder plus the URL less as many characters as the bundle base address has; empty
  /// when what is left is not a safe relative path.
  static std::string GetAssetBundleCashLocationFromUrl(std::string_view url);

  static std::string CombinePath(const std::vector<std::string>& components);
  /// The path split at '/', empty parts dropped when `removeEmpty`.
  static std::vector<std::string> SplitPath(std::string_view path, bool removeEmpty = true);
  /// The path of an http(s) URL (escaped form, no host, query or fragment) as non-empty segments; none
  /// when the URL is refused: another scheme or none, an empty last segment, a dot segment ("." or "..",
  /// also with escaped dots), a back slash (also escaped as %5c), an escaped NUL (%00), a ':' or a
  /// control character.
  static std::optional<std::vector<std::string>> UrlPathSegments(std::string_view url);
};

}  // namespace game

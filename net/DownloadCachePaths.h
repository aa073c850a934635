#pragma once
// Where downloaded copies live on the device: under the persistent-data or the temporary-cache folder
// at their URL's path ("https://host/a/b/c.json?v=2" -> folder/a/b/c.json), and contest pictures in the
// "contestImages" folder by their file name. A URL is a stranger's text, so a path made from it never
// leaves its folder and never lands on the game's own files (the saves folder, the unlocked-items file,
// the preferences): such a URL gets no path at all, and its download is simply not cached.

#include <functional>
#include <string>

#include "engine/platform/AppPaths.h"

namespace game {

class DownloadCachePaths {
 public:
  static constexpr const char* kContestImagesFolder = "contestImages";
  static constexpr const char* kSavesFolder = "saves";
  static constexpr const char* kUnlockedItemsFile = "UnlockedItems.json";

  explicit DownloadCachePaths(engine::AppPaths paths) : paths_(std::move(paths)) {}

  /// persistent / "contestImages".
  std::string GetContestImageCacheLocation() const;
  /// persistent / "contestImages" / the URL's file name; empty when the URL has no usable file name.
  std::string GetContestImageCacheLocationFromUrl(const std::string& url) const;
  /// persistent / the URL's path segments; empty when the URL is refused.
  std::string GetPersistentLocationFromUrl(const std::string& url) const;
  /// cache / the URL's path segments; empty when the URL is refused.
  std::string GetCacheLocationFromUrl(const std::string& url) const;

  /// The same as cache-path providers for WebAssetRequest::Caching (the object must outlive them).
  std::function<std::string(const std::string&)> PersistentProvider() const;
  std::function<std::string(const std::string&)> CacheProvider() const;
  std::function<std::string(const std::string&)> ContestImageProvider() const;

  /// The URL's path as a relative file path ("a/b/c.json"), kept escaped; empty when it would climb
  /// (dot segments, also escaped ones), holds a back slash or a NUL, or ends in an empty segment.
  static std::string SafeRelativePathFromUrl(const std::string& url);

  const engine::AppPaths& Paths() const { return paths_; }

 private:
  std::string UnderFolder(const std::string& folder, const std::string& relative) const;
  bool IsGameOwnFile(const std::string& path) const;

  engine::AppPaths paths_;
};

}  // namespace game

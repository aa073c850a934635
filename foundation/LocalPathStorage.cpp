/*
 * Maps file names and URLs to local paths under the folders given to Init, which must run first
 * because the lookups read the shared Settings. URL lookups mostly go through UrlPathSegments to
 * drop the host and query, and CombinePath then joins the pieces. Nothing here touches the disk.
 */
#include "foundation/LocalPathStorage.h"

#include "engine/platform/Files.h"

namespace game {

namespace {
struct Settings {
  engine::AppPaths paths;
  PlatformEnum store = PlatformEnum::PlayMarket;
  std::string assetBundleBaseUrl;
};
// Built on first use and replaced as a whole by Init.
Settings& Current() {
  static Settings settings;
  return settings;
}

std::string UnderFolder(const std::string& folder, const std::vector<std::string>& segments) {
  std::vector<std::string> parts{folder};
  parts.insert(parts.end(), segments.begin(), segments.end());
  return LocalPathStorage::CombinePath(parts);
}
}  // namespace

void LocalPathStorage::Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl) {
  Current() = Settings{paths, buildStore, std::move(assetBundleBaseUrl)};
}

std::string LocalPathStorage::GetStreamingAssetFolderLocation(const std::string& fileName,
                                                              const std::string& fileSpecification) {
  if (Current().store == PlatformEnum::IOS) return CombinePath({Current().paths.streaming, fileSpecification, fileName});
  return CombinePath({Current().paths.streaming, fileName});
}

std::string LocalPathStorage::GetContestImageCacheLocation() {
  return CombinePath({Current().paths.persistentData, contestImagesFolder});
}

std::string LocalPathStorage::GetContestImageCacheLocationFromUrl(std::string_view url) {
  std::vector<std::string> segments = UrlPathSegments(url);
  if (segments.empty()) return GetContestImageCacheLocation();
  // Only the last segment is kept, so URLs that end in the same file name share one location.
  return CombinePath({Current().paths.persistentData, contestImagesFolder, segments.back()});
}

std::string LocalPathStorage::GetPersistentLocationFromUrl(std::string_view url) {
  return UnderFolder(Current().paths.persistentData, UrlPathSegments(url));
}

std::string LocalPathStorage::GetCacheLocationFromUrl(std::string_view url) {
  return UnderFolder(Current().paths.temporaryCache, UrlPathSegments(url));
}

std::string LocalPathStorage::GetAssetBundleCashLocationFromUrl(std::string_view url) {
  const size_t cut = Current().assetBundleBaseUrl.size();
  // The base address is removed by length, without comparing it, so url must begin with it. A URL
  // no longer than the base leaves an empty rest, and the result is the persistent folder itself.
  return CombinePath({Current().paths.persistentData, std::string(url.substr(cut < url.size() ? cut : url.size()))});
}

std::string LocalPathStorage::CombinePath(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) {
    // Skipping empty pieces lets callers pass an optional part, such as an empty
    // fileSpecification, without adding a separator for it.
    if (component.empty()) continue;
    path = path.empty() ? component : engine::Files::Combine(path, component);
  }
  return path;
}

std::vector<std::string> LocalPathStorage::SplitPath(std::string_view path, bool removeEmpty) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets a trailing slash yield a last empty part: "a/" gives "a" and "", or just "a" with
  // removeEmpty.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() || !removeEmpty) parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// Returns the path's non-empty segments: a path of "/a//b.png?v=2" gives "a" and "b.png". Without
// "://" the whole text counts as a path, so a bare host name would become the first segment.
std::vector<std::string> LocalPathStorage::UrlPathSegments(std::string_view url) {
  std::string_view rest = url;
  if (size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    rest = rest.substr(scheme + 3);
    // Stopping at '?' and '#' as well keeps a slash inside a query from being taken for the start
    // of the path when the host has none.
    size_t pathStart = rest.find_first_of("/?#");
    rest = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  return SplitPath(rest, true);
}

}  // namespace game

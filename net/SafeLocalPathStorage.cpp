#include "net/SafeLocalPathStorage.h"

namespace game {

// LocalPathStorage itself refuses unsafe URL paths (dot segments, back slashes, escaped NULs, empty last
// segments, the game's own files); this class only hands its answers to the download cache.

void SafeLocalPathStorage::Init(const engine::AppPaths& paths, PlatformEnum buildStore, std::string assetBundleBaseUrl) {
  LocalPathStorage::Init(paths, buildStore, std::move(assetBundleBaseUrl));
}

bool SafeLocalPathStorage::IsSafeUrlPath(std::string_view url) {
  return LocalPathStorage::UrlPathSegments(url).has_value();
}

std::string SafeLocalPathStorage::GetContestImageCacheLocationFromUrl(std::string_view url) {
  return LocalPathStorage::GetContestImageCacheLocationFromUrl(url);
}

std::string SafeLocalPathStorage::GetPersistentLocationFromUrl(std::string_view url) {
  return LocalPathStorage::GetPersistentLocationFromUrl(url);
}

std::string SafeLocalPathStorage::GetCacheLocationFromUrl(std::string_view url) {
  return LocalPathStorage::GetCacheLocationFromUrl(url);
}

SafeLocalPathStorage::PathProvider SafeLocalPathStorage::PersistentProvider() {
  return [](const std::string& url) { return GetPersistentLocationFromUrl(url); };
}

SafeLocalPathStorage::PathProvider SafeLocalPathStorage::CacheProvider() {
  return [](const std::string& url) { return GetCacheLocationFromUrl(url); };
}

SafeLocalPathStorage::PathProvider SafeLocalPathStorage::ContestImageProvider() {
  return [](const std::string& url) { return GetContestImageCacheLocationFromUrl(url); };
}

}  // namespace game
